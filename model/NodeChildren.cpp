/*
 * Keeps children in a raw array of shared pointers whose capacity doubles from 1 as it fills.
 * Insert and remove shift the later elements; the 32-bit capacity makes reserve refuse more.
 */
#include "NodeChildren.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace model {

void NodeChildren::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    if (capacity > UINT32_MAX)
        throw std::bad_alloc();
    auto items = std::make_unique<Ptr[]>(capacity);
    std::move(items_.get(), items_.get() + size_, items.get());
    items_ = std::move(items);
    capacity_ = static_cast<std::uint32_t>(capacity);
}

void NodeChildren::insert(std::size_t at, Ptr&& child)
{
    if (size_ == capacity_)
        reserve(std::max<std::size_t>(1, std::size_t{capacity_} * 2));
    // Shifts the range [at, size) one slot right; `at` must not exceed size.
    std::move_backward(items_.get() + at, items_.get() + size_, items_.get() + size_ + 1);
    items_[at] = std::move(child);
    ++size_;
}

NodeChildren::Ptr NodeChildren::remove(std::size_t at)
{
    Ptr child = std::move(items_[at]);
    std::move(items_.get() + at + 1, items_.get() + size_, items_.get() + at);
    // The freed last slot is reset so that it keeps no reference to a node.
    items_[--size_].reset();
    return child;
}

} // namespace model
