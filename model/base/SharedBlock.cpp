#include "SharedBlock.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace model {

// Mapped with `alignment` to spare and trimmed to a block on a multiple of it. An
// allocator's aligned block would keep the spare memory mapped and write its bookkeeping
// into the page before the block: a page of memory more for each block.
SharedBlock& SharedBlock::allocate(std::size_t bytes, std::size_t alignment, Pages pages)
{
    static const auto pageBytes = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t spare = alignment > pageBytes ? alignment : 0;
    void* mapped = ::mmap(nullptr, bytes + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = spare ? (start + alignment - 1) / alignment * alignment : start;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (start + spare > aligned)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), start + spare - aligned);
    void* memory = reinterpret_cast<void*>(aligned);
    if (pages == Pages::Huge)
        ::madvise(memory, bytes, MADV_HUGEPAGE);
    return *new (memory) SharedBlock(bytes);
}

void SharedBlock::release() noexcept
{
    if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const std::size_t bytes = bytes_;
        this->~SharedBlock();
        ::munmap(this, bytes);
    }
}

} // namespace model
