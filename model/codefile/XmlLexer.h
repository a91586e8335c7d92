#pragma once

#include "ByteSearch.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace model::xml {

// How the XML parser splits text; the nesting scan and the fast reader of common files
// both tokenise with these, so that neither sees a text differently from the parser.
// Everything is inline: these run once per byte of every file read.

namespace detail {

struct CharacterClasses {
    bool space[256] = {};
    bool endsElementName[256] = {};
    bool endsAttributeName[256] = {};
};

constexpr CharacterClasses makeCharacterClasses()
{
    CharacterClasses classes;
    for (const char c : std::string_view(" \t\n\r"))
        classes.space[static_cast<unsigned char>(c)] = true;
    for (const char c : std::string_view(" \t\n\r/>?\0", 8))
        classes.endsElementName[static_cast<unsigned char>(c)] = true;
    for (const char c : std::string_view(" \t\n\r/>?\0!<=", 11))
        classes.endsAttributeName[static_cast<unsigned char>(c)] = true;
    return classes;
}

inline constexpr CharacterClasses Classes = makeCharacterClasses();

} // namespace detail

// White space between tokens: blank, tab, line feed, carriage return.
inline bool isSpace(char c)
{
    return detail::Classes.space[static_cast<unsigned char>(c)];
}

// An element name ends at white space, "/", ">", "?" or a zero byte.
inline bool endsElementName(char c)
{
    return detail::Classes.endsElementName[static_cast<unsigned char>(c)];
}

// An attribute name ends at white space, "!", "/", "<", "=", ">", "?" or a zero byte;
// quotation marks may stand inside one.
inline bool endsAttributeName(char c)
{
    return detail::Classes.endsAttributeName[static_cast<unsigned char>(c)];
}

// The first of `stop` (a quotation mark or "<"), "&" or a zero byte in [at, end), or
// `end`: where a run of plain text ends.
inline const char* findTextEnd(const char* at, const char* end, char stop)
{
    switch (stop) {
    case '"': return findAnyOf<'"', '&', '\0'>(at, end);
    case '\'': return findAnyOf<'\'', '&', '\0'>(at, end);
    default: return findAnyOf<'<', '&', '\0'>(at, end);
    }
}

// A position in a text, with the parser's steps over it.
class Cursor {
public:
    Cursor(const char* text, std::size_t size) : at_(text), end_(text + size) {}

    const char* position() const { return at_; }
    const char* end() const { return end_; }
    bool atEnd() const { return at_ == end_; }
    // The character `ahead` places on, or a zero byte past the end.
    char peek(std::size_t ahead = 0) const { return static_cast<std::size_t>(end_ - at_) > ahead ? at_[ahead] : '\0'; }
    void advance(std::size_t count = 1) { at_ += count; }

    bool startsWith(std::string_view prefix) const
    {
        return static_cast<std::size_t>(end_ - at_) >= prefix.size()
               && std::memcmp(at_, prefix.data(), prefix.size()) == 0;
    }

    // Moves just past the next `closer`; false (and stays) when there is none.
    bool skipPast(std::string_view closer)
    {
        const void* found = memmem(at_, static_cast<std::size_t>(end_ - at_), closer.data(), closer.size());
        if (!found)
            return false;
        at_ = static_cast<const char*>(found) + closer.size();
        return true;
    }

    template <typename Predicate> void skipWhile(Predicate predicate)
    {
        // A local position: the bytes read could alias the member, which would then be
        // stored at every step.
        const char* at = at_;
        while (at != end_ && predicate(*at))
            ++at;
        at_ = at;
    }

    void skipSpace() { skipWhile(isSpace); }

    // Skips plain text: up to `stop` (a quotation mark or "<"), "&", a zero byte or the end.
    void skipText(char stop) { at_ = findTextEnd(at_, end_, stop); }

    // Skips a name (element or attribute, by `endsName`); false when it is empty.
    template <typename EndsName> bool skipName(EndsName endsName)
    {
        const char* start = at_;
        skipWhile([endsName](char c) { return !endsName(c); });
        return at_ != start;
    }

private:
    const char* at_;
    const char* end_;
};

} // namespace model::xml
