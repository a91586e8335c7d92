#include "RecentKeys.h"

// Inline, so that hashing the short texts of a key costs no call.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <utility>

namespace model {

namespace {

// One hash for both texts: the first's, seeded with the second's size and its first and
// last bytes. The first text tells most keys apart (a cheat's name, beside its author);
// keys that share all of that share a hash and are told apart by comparing them.
std::uint64_t hashOf(std::string_view first, std::string_view second)
{
    std::uint64_t seed = second.size();
    if (!second.empty())
        seed |= static_cast<std::uint64_t>(static_cast<unsigned char>(second.front())) << 32
                | static_cast<std::uint64_t>(static_cast<unsigned char>(second.back())) << 40;
    return XXH3_64bits_withSeed(first.data(), first.size(), seed);
}

} // namespace

RecentKeys::Kept RecentKeys::keep(std::string_view first, std::string_view second, void* value)
{
    const std::uint64_t hash = hashOf(first, second);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; occupied(slots_[at]); at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.hash == hash && slot.first == first && slot.second == second)
            return {false, slot.value};
    }
    // Field by field: built whole, the slot goes through the stack, and reading it back
    // there in 16-byte halves stalls on the 8-byte stores just made.
    Slot& slot = slots_[at];
    slot.first = first;
    slot.second = second;
    slot.value = value;
    slot.hash = hash;
    slot.generation = generation_;
    // At most half full, so that a search stays short.
    if (++count_ * 2 > slots_.size())
        grow();
    return {true, nullptr};
}

void RecentKeys::clear()
{
    count_ = 0;
    if (++generation_ == 0) { // wrapped: old slots could pass for current ones
        std::fill(slots_.begin(), slots_.end(), Slot{});
        generation_ = 1;
    }
}

void RecentKeys::grow()
{
    const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!occupied(slot))
            continue;
        std::size_t at = slot.hash & mask;
        while (occupied(slots_[at]))
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

} // namespace model
