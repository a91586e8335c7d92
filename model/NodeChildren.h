#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace model {

class Node;

// The children of a node in 16 bytes rather than a std::vector's 24: most nodes of a large
// file are cheats, which have none. Read like a vector: size, [], front, back, iteration.
class NodeChildren {
public:
    using Ptr = std::shared_ptr<Node>;

    NodeChildren() = default;
    NodeChildren(const NodeChildren&) = delete;
    NodeChildren& operator=(const NodeChildren&) = delete;

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const Ptr& operator[](std::size_t at) const noexcept { return items_[at]; }
    const Ptr& front() const noexcept { return items_[0]; }
    const Ptr& back() const noexcept { return items_[size_ - 1]; }
    const Ptr* begin() const noexcept { return items_.get(); }
    const Ptr* end() const noexcept { return items_.get() + size_; }

    void reserve(std::size_t capacity);
    void insert(std::size_t at, Ptr&& child);
    void push_back(Ptr&& child) { insert(size_, std::move(child)); }
    Ptr remove(std::size_t at);

private:
    std::unique_ptr<Ptr[]> items_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

} // namespace model
