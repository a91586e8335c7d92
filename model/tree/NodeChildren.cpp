/*
 * Keeps a node's children as one run of shared pointers. The room is never stored: it is always
 * the least power of two not below the count. insert grows the room whenever the count is 0 or a
 * power of two. assign fills an empty list in one step. freeRoom gives heap or arena room back, as
 * roomInArena_ says.
 */
#include "NodeChildren.h"

#include "NodeArena.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace model {

namespace {

constexpr std::uint32_t MostChildren = (1u << 31) - 1;

// A count of 0 or a power of two may fill its room: the next child needs more.
bool isFull(std::uint32_t count)
{
    // Example: 4 & 3 is 0, so a fifth child moves the list from room 4 to roomFor(5) = 8.
    return (count & (count - 1)) == 0;
}

std::size_t roomFor(std::size_t count)
{
    std::size_t room = 1;
    while (room < count)
        room *= 2;
    return room;
}

} // namespace

void NodeChildren::insert(std::size_t at, Ptr&& child)
{
    if (isFull(size_))
        grow();
    // The slot past the end is raw memory, so it gets an empty pointer before move_backward can
    // assign into it.
    new (items_ + size_) Ptr();
    std::move_backward(items_ + at, items_ + size_, items_ + size_ + 1);
    items_[at] = std::move(child);
    ++size_;
}

NodeChildren::Ptr NodeChildren::remove(std::size_t at)
{
    Ptr child = std::move(items_[at]);
    std::move(items_ + at + 1, items_ + size_, items_ + at);
    items_[size_ - 1].~Ptr();
    --size_;
    return child;
}

void NodeChildren::assign(Ptr* from, std::size_t count, NodeArena& arena)
{
    if (count == 0)
        return;
    const std::size_t bytes = roomFor(count) * sizeof(Ptr);
    const bool inArena = bytes <= NodeArena::MostRoomBytes;
    auto* items = static_cast<Ptr*>(inArena ? arena.allocate(bytes, alignof(Ptr)) : ::operator new(bytes));
    std::uninitialized_move(from, from + count, items);
    freeRoom();
    items_ = items;
    size_ = static_cast<std::uint32_t>(count);
    roomInArena_ = inArena ? 1 : 0;
}

void NodeChildren::grow()
{
    // Doubling past this would overflow the 31-bit count.
    if (size_ > MostChildren / 2)
        throw std::bad_alloc();
    const std::uint32_t count = size_;
    auto* items = static_cast<Ptr*>(::operator new(roomFor(count + 1) * sizeof(Ptr)));
    std::uninitialized_move(items_, items_ + count, items);
    freeRoom();
    items_ = items;
    // freeRoom zeroed the count along with the moved-from pointers, so it is put back.
    size_ = count;
    roomInArena_ = 0;
}

void NodeChildren::freeRoom() noexcept
{
    std::destroy(items_, items_ + size_);
    if (roomInArena_)
        NodeArena::release(items_);
    else
        ::operator delete(items_);
    items_ = nullptr;
    size_ = 0;
}

} // namespace model
