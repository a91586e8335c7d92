#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace model {

// The keys met since the last clear(), for counting repeats among the keys of one game or
// version: each key is one text or a pair of texts, hashed into an open-addressed table
// without being copied, so the texts must stay where they are until clear(). Emptying the
// table is one step, however many keys it held.
class RecentKeys {
public:
    // Whether the key is new (it is then kept); false for a repeat.
    bool insert(std::string_view first, std::string_view second = {}) { return keep(first, second, nullptr).isNew; }
    // The same, keeping `value` with a new key; a repeat gives the value kept with it.
    struct Kept {
        bool isNew;
        void* value;
    };
    Kept keep(std::string_view first, std::string_view second, void* value);
    void clear();

private:
    struct Slot {
        std::string_view first;
        std::string_view second;
        void* value = nullptr;
        std::uint64_t hash = 0;
        std::uint32_t generation = 0; // empty unless it is the table's
    };

    bool occupied(const Slot& slot) const { return slot.generation == generation_; }
    void grow();

    std::vector<Slot> slots_ = std::vector<Slot>(64);
    std::size_t count_ = 0;
    std::uint32_t generation_ = 1;
};

} // namespace model
