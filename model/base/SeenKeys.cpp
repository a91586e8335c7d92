/*
 * Stores each key as a hash, an offset and a size over one shared byte string. Keys are compared
 * by hash first and bytes second; dropRepeats sorts by that order, and countSharedWith relies on
 * it.
 */
#include "SeenKeys.h"

#include <xxhash.h>

#include <algorithm>
#include <new>

namespace model {

void SeenKeys::add(std::string_view key)
{
    // Keys come from one file of less than 4 GiB, so their bytes never need more.
    if (bytes_.size() + key.size() >= UINT32_MAX)
        throw std::bad_alloc();
    entries_.push_back({XXH3_64bits(key.data(), key.size()), static_cast<std::uint32_t>(bytes_.size()),
                        static_cast<std::uint32_t>(key.size())});
    bytes_.append(key);
}

int SeenKeys::compare(const Entry& mine, const SeenKeys& other, const Entry& theirs) const
{
    if (mine.hash != theirs.hash)
        return mine.hash < theirs.hash ? -1 : 1;
    return keyOf(mine).compare(other.keyOf(theirs));
}

std::size_t SeenKeys::dropRepeats()
{
    std::sort(entries_.begin(), entries_.end(),
              [this](const Entry& a, const Entry& b) { return compare(a, *this, b) < 0; });
    // After the sort, equal keys stand together, and std::unique keeps the first of each run.
    const auto end = std::unique(entries_.begin(), entries_.end(),
                                 [this](const Entry& a, const Entry& b) { return compare(a, *this, b) == 0; });
    const auto repeats = static_cast<std::size_t>(entries_.end() - end);
    entries_.erase(end, entries_.end());
    return repeats;
}

std::size_t SeenKeys::countSharedWith(const SeenKeys& other) const
{
    std::size_t shared = 0;
    auto mine = entries_.begin();
    auto theirs = other.entries_.begin();
    while (mine != entries_.end() && theirs != other.entries_.end()) {
        // A merge over both sorted lists: equal entries count once and advance both; e.g. hashes
        // 1,3,5 against 3,4,5 share 2.
        const int order = compare(*mine, other, *theirs);
        shared += order == 0 ? 1 : 0;
        if (order <= 0)
            ++mine;
        if (order >= 0)
            ++theirs;
    }
    return shared;
}

} // namespace model
