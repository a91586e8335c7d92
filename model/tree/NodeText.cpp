#include "NodeText.h"

#include "TextArena.h"

#include <cstring>
#include <new>
#include <optional>

namespace model {

NodeText::NodeText(std::string_view text, TextArena& arena)
{
    if (text.size() <= InlineCapacity) {
        assignNew(text);
        return;
    }
    const std::optional<TextArena::Stored> stored = arena.store(text);
    if (!stored) {
        assignNew(text);
        return;
    }
    setLong(stored->data, text.size(), SharedTag);
    for (std::size_t at = 0; at < 3; ++at)
        bytes_[BlockOffsetByte + at] = static_cast<unsigned char>(stored->blockOffset >> (8 * at));
}

NodeText::NodeText(NodeText&& other) noexcept
{
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.setInlineSize(0);
}

NodeText& NodeText::operator=(const NodeText& other)
{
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
    const char* data = nullptr;
    std::memcpy(&data, bytes_, sizeof data);
    return data;
}

std::size_t NodeText::longSize() const noexcept
{
    std::uint32_t size = 0;
    std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
    return size;
}

void NodeText::setInlineSize(std::size_t size) noexcept
{
    bytes_[size] = 0;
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
    if (text.size() > UINT32_MAX)
        throw std::bad_alloc();
    char* data = new char[text.size() + 1];
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    setLong(data, text.size(), LongTag);
}

void NodeText::setLong(const char* data, std::size_t size, unsigned char tag) noexcept
{
    const auto size32 = static_cast<std::uint32_t>(size);
    std::memcpy(bytes_, &data, sizeof data);
    std::memcpy(bytes_ + sizeof(char*), &size32, sizeof size32);
    bytes_[TagByte] = tag;
}

void NodeText::release() noexcept
{
    if (bytes_[TagByte] == LongTag) {
        delete[] longData();
    } else if (bytes_[TagByte] == SharedTag) {
        std::uint32_t blockOffset = 0;
        for (std::size_t at = 0; at < 3; ++at)
            blockOffset |= static_cast<std::uint32_t>(bytes_[BlockOffsetByte + at]) << (8 * at);
        TextArena::release({longData(), blockOffset});
    }
    setInlineSize(0);
}

} // namespace model
