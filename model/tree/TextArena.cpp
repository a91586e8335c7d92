#include "TextArena.h"

#include "SharedBlock.h"

#include <algorithm>
#include <cstring>

namespace model {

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
    char* data = block_->start() + used_;
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    used_ += bytes;
    block_->addUser();
    return Stored{data, static_cast<std::uint32_t>(data - block_->start())};
}

void TextArena::release(const Stored& stored) noexcept
{
    const char* block = stored.data - stored.blockOffset;
    reinterpret_cast<SharedBlock*>(const_cast<char*>(block))->release();
}

// Blocks grow from a few KiB for a small file to MaxBlockBytes for a large one, which
// lie on huge pages; a block holds at least `bytes`.
void TextArena::startBlock(std::size_t bytes)
{
    while (nextCapacity_ - SharedBlock::HeaderBytes < bytes)
        nextCapacity_ *= 2;
    capacity_ = nextCapacity_;
    const bool huge = capacity_ == MaxBlockBytes;
    SharedBlock& block = SharedBlock::allocate(capacity_, huge ? MaxBlockBytes : SharedBlock::HeaderBytes,
                                               huge ? SharedBlock::Pages::Huge : SharedBlock::Pages::Small);
    if (block_)
        block_->release();
    block_ = &block;
    used_ = SharedBlock::HeaderBytes;
    nextCapacity_ = std::min(nextCapacity_ * 2, MaxBlockBytes);
}

} // namespace model
