#pragma once

#include "TextArena.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace model {

// A text of a node (title, CRC, author, code) in 8 bytes instead of a std::string's 32:
// up to 7 bytes live in the object itself, longer texts, with their size before them, in
// one block of their own with no spare room, or, as read from a file, in a block shared
// with other texts (TextArena). A tree holds four texts a node, most of them empty or
// short, so this is a large part of a big file's memory. It reads like a std::string: it
// converts to std::string_view and std::string, compares with either, and is always
// zero-terminated.
class NodeText {
public:
    NodeText() noexcept { setInlineSize(0); }
    explicit NodeText(std::string_view text) { assignNew(text); }
    explicit NodeText(const std::string& text) : NodeText(std::string_view(text)) {}
    explicit NodeText(const char* text) : NodeText(std::string_view(text)) {}
    // A long text goes into `arena` (see TextArena::store for `reuse`); a copy of it, or
    // a text assigned later, has its own.
    NodeText(std::string_view text, TextArena& arena, TextArena::Reuse reuse = TextArena::Reuse::Never);
    NodeText(const NodeText& other) : NodeText(other.view()) {}
    NodeText(NodeText&& other) noexcept;
    NodeText& operator=(const NodeText& other);
    NodeText& operator=(NodeText&& other) noexcept;
    NodeText& operator=(std::string_view text);
    NodeText& operator=(const std::string& text) { return *this = std::string_view(text); }
    NodeText& operator=(const char* text) { return *this = std::string_view(text); }
    ~NodeText() { release(); }

    const char* data() const noexcept { return isLong() ? longData() : reinterpret_cast<const char*>(bytes_); }
    const char* c_str() const noexcept { return data(); }
    std::size_t size() const noexcept { return isLong() ? longSize() : InlineCapacity - bytes_[TagByte]; }
    std::size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](std::size_t at) const noexcept { return data()[at]; }

    std::string_view view() const noexcept { return {data(), size()}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }

private:
    static constexpr std::size_t InlineCapacity = 7;
    static constexpr std::size_t TagByte = 7;
    static constexpr unsigned char OwnTag = 0xFF;
    // SharedTag + n: in an arena block of TextArena::MinBlockBytes << n.
    static constexpr unsigned char SharedTag = 0xF0;

    bool isLong() const noexcept { return bytes_[TagByte] > InlineCapacity; }
    const char* longData() const noexcept;
    std::size_t longSize() const noexcept;
    void setInlineSize(std::size_t size) noexcept;
    // Takes `text` into an object that holds nothing yet.
    void assignNew(std::string_view text);
    void setLong(const char* data, unsigned char tag) noexcept;
    void release() noexcept;

    // Inline: the bytes, a zero after them, and InlineCapacity - size in the last byte
    // (zero when full, which then ends the text). Long: the address of the text's bytes in
    // the first seven (sizedText::AddressBytes) and OwnTag or a shared tag in the last.
    unsigned char bytes_[8];
};

static_assert(sizeof(NodeText) == 8, "a node's texts are most of a large tree's memory");

inline bool operator==(const NodeText& a, const NodeText& b) noexcept
{
    return a.view() == b.view();
}
inline bool operator==(const NodeText& a, std::string_view b) noexcept
{
    return a.view() == b;
}
inline bool operator==(std::string_view a, const NodeText& b) noexcept
{
    return a == b.view();
}
inline bool operator==(const NodeText& a, const std::string& b) noexcept
{
    return a.view() == std::string_view(b);
}
inline bool operator==(const std::string& a, const NodeText& b) noexcept
{
    return std::string_view(a) == b.view();
}
inline bool operator==(const NodeText& a, const char* b) noexcept
{
    return a.view() == std::string_view(b);
}
inline bool operator!=(const NodeText& a, const NodeText& b) noexcept
{
    return !(a == b);
}
inline bool operator!=(const NodeText& a, std::string_view b) noexcept
{
    return !(a == b);
}
inline bool operator!=(std::string_view a, const NodeText& b) noexcept
{
    return !(a == b);
}
inline bool operator!=(const NodeText& a, const std::string& b) noexcept
{
    return !(a == b);
}
inline bool operator!=(const std::string& a, const NodeText& b) noexcept
{
    return !(a == b);
}
inline bool operator!=(const NodeText& a, const char* b) noexcept
{
    return !(a == b);
}
inline bool operator<(const NodeText& a, const NodeText& b) noexcept
{
    return a.view() < b.view();
}

inline std::string operator+(const NodeText& a, std::string_view b)
{
    return a.str().append(b);
}
inline std::string operator+(const NodeText& a, const std::string& b)
{
    return a.str().append(b);
}
inline std::string operator+(const NodeText& a, const char* b)
{
    return a.str().append(b);
}
inline std::string operator+(std::string a, const NodeText& b)
{
    return a.append(b.view());
}
inline std::string operator+(const char* a, const NodeText& b)
{
    return std::string(a).append(b.view());
}

inline std::ostream& operator<<(std::ostream& out, const NodeText& text)
{
    return out << text.view();
}

} // namespace model

template <> struct std::hash<model::NodeText> {
    std::size_t operator()(const model::NodeText& text) const noexcept
    {
        return std::hash<std::string_view>()(text.view());
    }
};
