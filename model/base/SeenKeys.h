#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// The keys met in a whole file, for counting its repeats: a key's bytes go into one block
// and its hash into a list as it comes, with no search, and the repeats are counted once
// at the end by sorting the list. A search per key in a table too large for the caches
// cost more than the sort.
class SeenKeys {
public:
    void add(std::string_view key);
    // Drops the keys that repeat one added before, and returns how many there were.
    std::size_t dropRepeats();
    // How many of these keys `other` holds too; both have dropped their repeats.
    std::size_t countSharedWith(const SeenKeys& other) const;

private:
    struct Entry {
        std::uint64_t hash;
        std::uint32_t offset;
        std::uint32_t size;
    };

    std::string_view keyOf(const Entry& entry) const { return {bytes_.data() + entry.offset, entry.size}; }
    // Orders by hash, and keys of the same hash by their bytes.
    int compare(const Entry& mine, const SeenKeys& other, const Entry& theirs) const;

    std::vector<Entry> entries_;
    std::string bytes_;
};

} // namespace model
