#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace model {

class Node;
class NodeArena;

// The children of a node in 12 bytes rather than a std::vector's 24: most nodes of a large
// file are cheats, which have none. The room it holds is at least the least power of two
// not below the count, so it needs no field, and its fields are packed to four bytes, so
// that it fills the gap after a node's texts. Read like a vector: size, [], front, back,
// iteration. The room comes from the heap, or from a node arena for a list a reader
// builds whole.
#pragma pack(push, 4)
class NodeChildren {
public:
    using Ptr = std::shared_ptr<Node>;

    NodeChildren() : size_(0), roomInArena_(0) {}
    ~NodeChildren() { freeRoom(); }
    NodeChildren(const NodeChildren&) = delete;
    NodeChildren& operator=(const NodeChildren&) = delete;

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const Ptr& operator[](std::size_t at) const noexcept { return items_[at]; }
    const Ptr& front() const noexcept { return items_[0]; }
    const Ptr& back() const noexcept { return items_[size_ - 1]; }
    const Ptr* begin() const noexcept { return items_; }
    const Ptr* end() const noexcept { return items_ + size_; }

    void insert(std::size_t at, Ptr&& child);
    void push_back(Ptr&& child) { insert(size_, std::move(child)); }
    Ptr remove(std::size_t at);
    // Moves `count` children from `from` on into this list, which must be empty, in room
    // taken at once: from `arena`, unless the list is too long for it.
    void assign(Ptr* from, std::size_t count, NodeArena& arena);

private:
    void grow();
    // Ends the children and gives their room back.
    void freeRoom() noexcept;

    // Children up to size_, raw memory after them.
    Ptr* items_ = nullptr;
    std::uint32_t size_ : 31;
    std::uint32_t roomInArena_ : 1;
};
#pragma pack(pop)

} // namespace model
