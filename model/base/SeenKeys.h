#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// The keys met so far in a whole file, for counting repeats quickly: an open-addressed
// table of 64-bit hashes pointing into one block that holds the keys' bytes, so that a
// key costs no allocation of its own.
class SeenKeys {
public:
    // Whether `key` is new (it is then kept); false for a repeat.
    bool insert(std::string_view key);
    // How many of these keys `other` holds too.
    std::size_t countSharedWith(const SeenKeys& other) const;

private:
    static constexpr std::uint32_t EmptySize = UINT32_MAX; // no text is that long

    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t size = EmptySize;
    };

    std::size_t slotFor(std::uint64_t hash, std::string_view key) const;
    void grow();

    std::vector<Slot> slots_ = std::vector<Slot>(64);
    std::size_t count_ = 0;
    std::string bytes_;
};

} // namespace model
