#include "TextArena.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace model {

// A block's header: how many texts (and the arena, while it fills the block) use it. Its
// bytes follow.
struct TextArena::Block {
    std::atomic<std::uint32_t> users{1};

    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    void release() noexcept
    {
        if (users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~Block();
            ::operator delete(this);
        }
    }
};

TextArena::~TextArena()
{
    if (block_)
        block_->release();
}

std::optional<TextArena::Stored> TextArena::store(std::string_view text)
{
    const std::size_t bytes = text.size() + 1;
    if (bytes > MaxBlockBytes / 4)
        return std::nullopt;
    if (!block_ || capacity_ - used_ < bytes)
        startBlock(bytes);
    char* data = block_->bytes() + used_;
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    used_ += bytes;
    block_->users.fetch_add(1, std::memory_order_relaxed);
    return Stored{data, static_cast<std::uint32_t>(data - reinterpret_cast<char*>(block_))};
}

void TextArena::release(const Stored& stored) noexcept
{
    const char* block = stored.data - stored.blockOffset;
    reinterpret_cast<Block*>(const_cast<char*>(block))->release();
}

// Blocks grow from a few KiB for a small file to MaxBlockBytes for a large one; a block
// holds at least `bytes`.
void TextArena::startBlock(std::size_t bytes)
{
    while (nextCapacity_ - sizeof(Block) < bytes)
        nextCapacity_ *= 2;
    capacity_ = nextCapacity_ - sizeof(Block);
    Block* block = new (::operator new(nextCapacity_)) Block;
    if (block_)
        block_->release();
    block_ = block;
    used_ = 0;
    nextCapacity_ = std::min(nextCapacity_ * 2, MaxBlockBytes);
}

} // namespace model
