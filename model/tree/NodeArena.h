#pragma once

#include "Node.h"

#include <cstddef>

namespace model {

class SharedBlock;

// Memory for the nodes of a tree read from a file (and their lists of children), in
// blocks of 2 MiB with no allocator bookkeeping per node; from the second block on, on
// huge pages, so that a large tree costs a page fault per few thousand nodes. A block is
// freed when the arena and the last node in it are gone; nodes may go on any thread.
class NodeArena {
public:
    NodeArena() = default;
    ~NodeArena();
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    Node::Ptr make(NodeType type);
    // Room for other things that go with the nodes (a list of children, say), up to a
    // block less its header; given back with release, which any arena and thread may call.
    void* allocate(std::size_t bytes, std::size_t alignment);
    // The most room worth asking for: more would leave much of a block empty.
    static constexpr std::size_t MostRoomBytes = 1u << 20;
    static void release(void* memory) noexcept;

private:
    template <typename T> struct Allocator;
    void startBlock();

    SharedBlock* block_ = nullptr;
    std::size_t used_ = 0;
};

} // namespace model
