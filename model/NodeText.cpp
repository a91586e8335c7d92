/*
 * Holds text in bytes_, either inline or, when longer than InlineCapacity, as a terminated heap
 * copy whose pointer and 32-bit size are stored in bytes_. The tag byte tells which form is in
 * use.
 */
#include "NodeText.h"

#include <cstring>
#include <new>

namespace model {

NodeText::NodeText(NodeText&& other) noexcept
{
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    // The source becomes empty inline text, so its release cannot free the heap copy this object
    // now owns.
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

// The tag holds InlineCapacity minus the size: an empty text has tag InlineCapacity, and a full
// inline one has tag 0.
void NodeText::setInlineSize(std::size_t size) noexcept
{
    bytes_[size] = 0;
    bytes_[TagByte] = static_cast<unsigned char>(InlineCapacity - size);
}

void NodeText::assignNew(std::string_view text)
{
    if (text.size() <= InlineCapacity) {
        std::memcpy(bytes_, text.data(), text.size());
        setInlineSize(text.size());
        return;
    }
    if (text.size() > UINT32_MAX)
        throw std::bad_alloc();
    // Long text gets its own terminating zero, so its data can be read as a C string.
    char* data = new char[text.size() + 1];
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(bytes_, &data, sizeof data);
    std::memcpy(bytes_ + sizeof(char*), &size, sizeof size);
    bytes_[TagByte] = LongTag;
}

void NodeText::release() noexcept
{
    // Only long text has a heap copy to free; afterwards the object is empty inline text.
    if (isLong())
        delete[] longData();
    setInlineSize(0);
}

} // namespace model
