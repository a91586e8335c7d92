#pragma once

#include <cstddef>
#include <memory>

namespace model {

// The size of a huge page, on which touching memory costs one page fault per 2 MiB rather
// than one per 4 KiB: on a virtual machine, a fault can cost more than reading the 4 KiB.
constexpr std::size_t HugePageBytes = 2u << 20;

// `bytes` rounded up to whole huge pages.
constexpr std::size_t wholeHugePages(std::size_t bytes)
{
    return (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
}

// Gives memory back: a mapping of its own (`mappedBytes` long), or the heap.
struct MemoryRelease {
    std::size_t mappedBytes = 0;
    void operator()(char* bytes) const;
};

// Memory for `bytes` bytes in a mapping of its own on huge pages; from the heap when it is
// less than a huge page or cannot be mapped.
std::unique_ptr<char[], MemoryRelease> allocateOnHugePages(std::size_t bytes);

} // namespace model
