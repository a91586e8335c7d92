#include "NodeChildren.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace model {

namespace {

// A count of 0 or a power of two fills its room: the next child needs more.
bool isFull(std::uint32_t count)
{
    return (count & (count - 1)) == 0;
}

} // namespace

void NodeChildren::insert(std::size_t at, Ptr&& child)
{
    if (isFull(size_)) {
        if (size_ > UINT32_MAX / 2)
            throw std::bad_alloc();
        Ptr* items = new Ptr[size_ == 0 ? 1 : std::size_t{size_} * 2];
        std::move(items_, items_ + size_, items);
        delete[] items_; // packed: never bound to a reference
        items_ = items;
    }
    std::move_backward(items_ + at, items_ + size_, items_ + size_ + 1);
    items_[at] = std::move(child);
    ++size_;
}

NodeChildren::Ptr NodeChildren::remove(std::size_t at)
{
    Ptr child = std::move(items_[at]);
    std::move(items_ + at + 1, items_ + size_, items_ + at);
    items_[--size_].reset();
    return child;
}

} // namespace model
