#include "TextArena.h"

#include "SharedBlock.h"
#include "SizedText.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace model {

TextArena::~TextArena()
{
    if (block_)
        block_->release();
}

std::optional<TextArena::Stored> TextArena::store(std::string_view text)
{
    const std::size_t bytes = sizedText::storedBytes(text.size());
    if (bytes > MaxBlockBytes / 4)
        return std::nullopt;
    if (!block_ || capacity_ - used_ < bytes)
        startBlock(bytes);
    const char* data = sizedText::write(block_->start() + used_, text);
    used_ += bytes;
    block_->addUser();
    return Stored{data, sizeClass_};
}

void TextArena::release(const char* data, unsigned char blockSizeClass) noexcept
{
    const std::uintptr_t blockBytes = MinBlockBytes << blockSizeClass;
    const std::uintptr_t block = reinterpret_cast<std::uintptr_t>(data) & ~(blockBytes - 1);
    reinterpret_cast<SharedBlock*>(block)->release();
}

// Blocks grow from a few KiB for a small file to MaxBlockBytes for a large one, which
// lie on huge pages; a block holds at least `bytes`.
void TextArena::startBlock(std::size_t bytes)
{
    while (nextCapacity_ - SharedBlock::HeaderBytes < bytes)
        nextCapacity_ *= 2;
    capacity_ = nextCapacity_;
    sizeClass_ = 0;
    while ((MinBlockBytes << sizeClass_) < capacity_)
        ++sizeClass_;
    SharedBlock& block = SharedBlock::allocate(
        capacity_, capacity_, capacity_ == MaxBlockBytes ? SharedBlock::Pages::Huge : SharedBlock::Pages::Small);
    try {
        sizedText::requireShortAddresses(block.start(), capacity_);
    } catch (const std::bad_alloc&) {
        block.release();
        throw;
    }
    if (block_)
        block_->release();
    block_ = &block;
    used_ = SharedBlock::HeaderBytes;
    nextCapacity_ = std::min(nextCapacity_ * 2, MaxBlockBytes);
}

} // namespace model
