#include "NodeArena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace model {

namespace {

constexpr std::size_t BlockBytes = 2u << 20;
constexpr std::size_t HeaderBytes = alignof(std::max_align_t);

} // namespace

// A block's header: how many nodes (and the arena, while it fills the block) use it.
// Blocks lie on multiples of their size, so a node finds its block from its address.
struct NodeArena::Block {
    std::atomic<std::uint32_t> users{1};

    static Block& of(void* memory)
    {
        return *reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(memory) & ~(BlockBytes - 1));
    }
    void release() noexcept
    {
        if (users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~Block();
            std::free(this);
        }
    }
};

namespace {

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
    void deallocate(T* memory, std::size_t) noexcept { Block::of(memory).release(); }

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
    if (bytes > BlockBytes - HeaderBytes)
        throw std::bad_alloc();
    if (!block_ || BlockBytes - used_ < bytes)
        startBlock();
    void* memory = reinterpret_cast<char*>(block_) + used_;
    used_ += bytes;
    block_->users.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void NodeArena::startBlock()
{
    void* memory = std::aligned_alloc(BlockBytes, BlockBytes);
    if (!memory)
        throw std::bad_alloc();
    // A small file's nodes fit the first block: a huge page would be mostly empty.
    if (block_)
        ::madvise(memory, BlockBytes, MADV_HUGEPAGE);
    Block* block = new (memory) Block;
    if (block_)
        block_->release();
    block_ = block;
    used_ = HeaderBytes;
}

} // namespace model
