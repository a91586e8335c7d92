#include "SeenKeys.h"

#include <xxhash.h>

#include <new>
#include <utility>

namespace model {

// The slot that holds `key`, or the empty slot where it would go.
std::size_t SeenKeys::slotFor(std::uint64_t hash, std::string_view key) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.size == EmptySize
            || (slot.hash == hash && std::string_view(bytes_.data() + slot.offset, slot.size) == key))
            return at;
    }
}

bool SeenKeys::insert(std::string_view key)
{
    // Keys come from one file of less than 4 GiB, so their bytes never need more.
    if (key.size() >= EmptySize || bytes_.size() + key.size() >= UINT32_MAX)
        throw std::bad_alloc();
    const std::uint64_t hash = XXH3_64bits(key.data(), key.size());
    Slot& slot = slots_[slotFor(hash, key)];
    if (slot.size != EmptySize)
        return false;
    slot = {hash, static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(key.size())};
    bytes_.append(key);
    // At most half full, so that a search stays short.
    if (++count_ * 2 > slots_.size())
        grow();
    return true;
}

std::size_t SeenKeys::countSharedWith(const SeenKeys& other) const
{
    std::size_t shared = 0;
    for (const Slot& slot : slots_) {
        if (slot.size == EmptySize)
            continue;
        const std::string_view key(bytes_.data() + slot.offset, slot.size);
        shared += other.slots_[other.slotFor(slot.hash, key)].size != EmptySize ? 1 : 0;
    }
    return shared;
}

void SeenKeys::grow()
{
    const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.size == EmptySize)
            continue;
        std::size_t at = slot.hash & mask;
        while (slots_[at].size != EmptySize)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

} // namespace model
