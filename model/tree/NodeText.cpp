/*
 * Builds, moves and frees the 8-byte text. Up to seven bytes sit inline, with the size coded in
 * the last byte. A longer text keeps seven bytes of address plus a tag saying whether it owns its
 * block or shares an arena block. Each release leaves an empty inline text behind.
 */
#include "NodeText.h"

#include "SizedText.h"
#include "TextArena.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace model {

NodeText::NodeText(std::string_view text, TextArena& arena, TextArena::Reuse reuse)
{
    // Short texts never reach the arena. A text the arena refuses as too large falls back to a
    // block of its own.
    const std::optional<TextArena::Stored> stored =
        text.size() > InlineCapacity ? arena.store(text, reuse) : std::nullopt;
    if (stored)
        setLong(stored->data, static_cast<unsigned char>(SharedTag + stored->blockSizeClass));
    else
        assignNew(text);
}

NodeText::NodeText(NodeText&& other) noexcept
{
    // Ownership moves with the bytes. Emptying the source keeps its destructor from freeing them a
    // second time.
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.setInlineSize(0);
}

NodeText& NodeText::operator=(const NodeText& other)
{
    // Even a text held in an arena is copied into a block of its own here.
    return this == &other ? *this : *this = other.view();
}

NodeText& NodeText::operator=(NodeText&& other) noexcept
{
    if (this != &other) {
        release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.setInlineSize(0);
    }
    return *this;
}

NodeText& NodeText::operator=(std::string_view text)
{
    // `text` may point into this very object: take it first, then let the old go.
    NodeText taken(text);
    return *this = std::move(taken);
}

const char* NodeText::longData() const noexcept
{
    std::uint64_t address = 0;
    for (std::size_t at = 0; at < sizedText::AddressBytes; ++at)
        address |= static_cast<std::uint64_t>(bytes_[at]) << (8 * at);
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address));
}

std::size_t NodeText::longSize() const noexcept
{
    return sizedText::sizeOf(longData());
}

void NodeText::setInlineSize(std::size_t size) noexcept
{
    bytes_[size] = 0;
    // Example: "abc" puts a zero at byte 3 and 4 in the tag byte, so size() gives 7 - 4 = 3. At
    // seven bytes, the tag 0 doubles as the terminator.
    bytes_[TagByte] = static_cast<unsigned char>(InlineCapacity - size);
}

void NodeText::assignNew(std::string_view text)
{
    if (text.size() <= InlineCapacity) {
        if (!text.empty()) // an empty view may have no bytes at all
            std::memcpy(bytes_, text.data(), text.size());
        setInlineSize(text.size());
        return;
    }
    // The size prefix holds at most 32 bits.
    if (text.size() > UINT32_MAX)
        throw std::bad_alloc();
    const std::size_t bytes = sizedText::storedBytes(text.size());
    // The unique_ptr frees the block if requireShortAddresses throws.
    std::unique_ptr<char[]> block(new char[bytes]);
    sizedText::requireShortAddresses(block.get(), bytes);
    setLong(sizedText::write(block.release(), text), OwnTag);
}

void NodeText::setLong(const char* data, unsigned char tag) noexcept
{
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data));
    assert(address >> (8 * sizedText::AddressBytes) == 0);
    for (std::size_t at = 0; at < sizedText::AddressBytes; ++at)
        bytes_[at] = static_cast<unsigned char>(address >> (8 * at));
    bytes_[TagByte] = tag;
}

void NodeText::release() noexcept
{
    const unsigned char tag = bytes_[TagByte];
    if (tag == OwnTag)
        delete[] sizedText::startOf(longData());
    else if (tag >= SharedTag)
        TextArena::release(longData(), static_cast<unsigned char>(tag - SharedTag));
    setInlineSize(0);
}

} // namespace model
