/*
 * Maps anonymous memory with alignment bytes to spare, then unmaps the unaligned head and the tail
 * beyond bytes.
 */
#include "AlignedMapping.h"

#include <cstdint>

#include <sys/mman.h>

namespace model {

void* mapAligned(std::size_t bytes, std::size_t alignment)
{
    void* mapped = ::mmap(nullptr, bytes + alignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // E.g. start 0x201000 with alignment 0x200000 gives 0x400000: 0x1ff000 bytes are unmapped
    // before it and 0x1000 after.
    const std::uintptr_t aligned = (start + alignment - 1) / alignment * alignment;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    ::munmap(reinterpret_cast<void*>(aligned + bytes), start + alignment - aligned);
    return reinterpret_cast<void*>(aligned);
}

} // namespace model
