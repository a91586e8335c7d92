#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace model {

class Node;

// The children of a node in 12 bytes rather than a std::vector's 24: most nodes of a large
// file are cheats, which have none. The room it holds is the least power of two not below
// the count, so it needs no field, and its fields are packed to four bytes, so that it
// fills the gap after a node's texts. Read like a vector: size, [], front, back, iteration.
#pragma pack(push, 4)
class NodeChildren {
public:
    using Ptr = std::shared_ptr<Node>;

    NodeChildren() = default;
    ~NodeChildren() { delete[] items_; }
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

private:
    Ptr* items_ = nullptr;
    std::uint32_t size_ = 0;
};
#pragma pack(pop)

} // namespace model
