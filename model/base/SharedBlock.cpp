#include "SharedBlock.h"

#include "AlignedMapping.h"

#include <algorithm>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace model {

// Mapped on its own: an allocator's aligned block would keep the spare memory mapped and
// write its bookkeeping into the page before the block, a page more for each block.
SharedBlock& SharedBlock::allocate(std::size_t bytes, std::size_t alignment, Pages pages)
{
    static const auto pageBytes = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* memory = mapAligned(bytes, std::max(alignment, pageBytes));
    if (!memory)
        throw std::bad_alloc();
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
