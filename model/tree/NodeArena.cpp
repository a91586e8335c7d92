#include "NodeArena.h"

#include "SharedBlock.h"

#include <cstdint>
#include <new>

namespace model {

namespace {

constexpr std::size_t BlockBytes = 2u << 20;

// Blocks lie on multiples of their size, so a node finds its block from its address.
SharedBlock& blockOf(void* memory)
{
    return *reinterpret_cast<SharedBlock*>(reinterpret_cast<std::uintptr_t>(memory) & ~(BlockBytes - 1));
}

// The arena that make() allocates from on this thread just now.
thread_local NodeArena* making = nullptr;

} // namespace

// Gives the shared pointers' blocks of node and count from the arena in making; they
// return to their block, whatever arena and thread.
template <typename T> struct NodeArena::Allocator {
    using value_type = T;

    Allocator() = default;
    template <typename U> Allocator(const Allocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(making->allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T* memory, std::size_t) noexcept { release(memory); }

    template <typename U> bool operator==(const Allocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!=(const Allocator<U>&) const noexcept { return false; }
};

NodeArena::~NodeArena()
{
    if (block_)
        block_->release();
}

Node::Ptr NodeArena::make(NodeType type)
{
    making = this;
    struct Done {
        ~Done() { making = nullptr; }
    } done;
    return std::allocate_shared<Node>(Allocator<Node>(), type);
}

void* NodeArena::allocate(std::size_t bytes, std::size_t alignment)
{
    used_ = (used_ + alignment - 1) / alignment * alignment;
    if (bytes > BlockBytes - SharedBlock::HeaderBytes)
        throw std::bad_alloc();
    if (!block_ || BlockBytes - used_ < bytes)
        startBlock();
    void* memory = block_->start() + used_;
    used_ += bytes;
    block_->addUser();
    return memory;
}

void NodeArena::release(void* memory) noexcept
{
    blockOf(memory).release();
}

void NodeArena::startBlock()
{
    // A small file's nodes fit the first block: a huge page would be mostly empty.
    SharedBlock& block =
        SharedBlock::allocate(BlockBytes, BlockBytes, block_ ? SharedBlock::Pages::Huge : SharedBlock::Pages::Small);
    if (block_)
        block_->release();
    block_ = &block;
    used_ = SharedBlock::HeaderBytes;
}

} // namespace model
