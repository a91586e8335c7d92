#include "SharedBlock.h"

#include <cstdlib>
#include <new>

namespace model {

SharedBlock& SharedBlock::allocate(std::size_t bytes, std::size_t alignment)
{
    void* memory = std::aligned_alloc(alignment, bytes);
    if (!memory)
        throw std::bad_alloc();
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
