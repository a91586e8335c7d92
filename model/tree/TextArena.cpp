#include "TextArena.h"

#include "SharedBlock.h"
#include "SizedText.h"

#include <cstdint>
#include <functional>
#include <new>

namespace model {

namespace {

// Slots for texts to reuse: enough for the names and authors that recur in a large file,
// few enough to stay in the cache. Longer texts are rarely repeated.
constexpr std::size_t RecentSlots = 1024;
constexpr std::size_t MostReusedBytes = 64;

std::size_t blockBytes(unsigned char sizeClass)
{
    return TextArena::MinBlockBytes << sizeClass;
}

SharedBlock& blockOf(const char* data, unsigned char blockSizeClass)
{
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data) & ~(blockBytes(blockSizeClass) - 1);
    return *reinterpret_cast<SharedBlock*>(start);
}

} // namespace

TextArena::~TextArena()
{
    for (const Stored& stored : recent_) {
        if (stored.data)
            release(stored.data, stored.blockSizeClass);
    }
    if (block_)
        block_->release();
}

std::optional<TextArena::Stored> TextArena::store(std::string_view text, Reuse reuse)
{
    return reuse == Reuse::Recent && text.size() <= MostReusedBytes ? storeOrReuse(text) : storeCopy(text);
}

std::optional<TextArena::Stored> TextArena::storeOrReuse(std::string_view text)
{
    if (recent_.empty())
        recent_.assign(RecentSlots, Stored{nullptr, 0});
    Stored& slot = recent_[std::hash<std::string_view>()(text) % RecentSlots];
    if (!slot.data || std::string_view(slot.data, sizedText::sizeOf(slot.data)) != text) {
        const std::optional<Stored> stored = storeCopy(text);
        if (!stored)
            return stored;
        if (slot.data)
            release(slot.data, slot.blockSizeClass);
        slot = *stored;
    }
    blockOf(slot.data, slot.blockSizeClass).addUser();
    return slot;
}

std::optional<TextArena::Stored> TextArena::storeCopy(std::string_view text)
{
    const std::size_t bytes = sizedText::storedBytes(text.size());
    if (bytes > MaxBlockBytes / 4)
        return std::nullopt;
    if (!block_ || blockBytes(sizeClass_) - used_ < bytes)
        startBlock(bytes);
    const char* data = sizedText::write(block_->start() + used_, text);
    used_ += bytes;
    block_->addUser();
    return Stored{data, sizeClass_};
}

void TextArena::release(const char* data, unsigned char blockSizeClass) noexcept
{
    blockOf(data, blockSizeClass).release();
}

// Blocks grow from a few KiB for a small file to MaxBlockBytes for a large one, which
// lie on huge pages; a block holds at least `bytes`.
void TextArena::startBlock(std::size_t bytes)
{
    while (blockBytes(nextSizeClass_) - SharedBlock::HeaderBytes < bytes)
        ++nextSizeClass_;
    const std::size_t capacity = blockBytes(nextSizeClass_);
    SharedBlock& block = SharedBlock::allocate(
        capacity, capacity, capacity == MaxBlockBytes ? SharedBlock::Pages::Huge : SharedBlock::Pages::Small);
    try {
        sizedText::requireShortAddresses(block.start(), capacity);
    } catch (const std::bad_alloc&) {
        block.release();
        throw;
    }
    if (block_)
        block_->release();
    block_ = &block;
    used_ = SharedBlock::HeaderBytes;
    sizeClass_ = nextSizeClass_;
    if (capacity < MaxBlockBytes)
        ++nextSizeClass_;
}

} // namespace model
