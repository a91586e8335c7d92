#include "SharedBlock.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace model {

SharedBlock& SharedBlock::allocate(std::size_t bytes, std::size_t alignment, Pages pages)
{
    void* memory = std::aligned_alloc(alignment, bytes);
    if (!memory)
        throw std::bad_alloc();
    if (pages == Pages::Huge)
        ::madvise(memory, bytes, MADV_HUGEPAGE);
    return *new (memory) SharedBlock;
}

void SharedBlock::release() noexcept
{
    if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~SharedBlock();
        std::free(this);
    }
}

} // namespace model
