#include "TextWrap.h"

#include <string_view>
#include <vector>

namespace cli {

namespace {

struct Character {
    std::string_view bytes;
    char32_t code;
};

std::vector<Character> charactersOf(const std::string& text)
{
    std::vector<Character> characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        characters.push_back({std::string_view(text).substr(at, length), code});
        at += length;
    }
    return characters;
}

bool isWide(char32_t code)
{
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF)
           || (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF)
           || (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60)
           || (code >= 0xFFE0 && code <= 0xFFE6);
}

std::size_t columnsOf(char32_t code)
{
    return isWide(code) ? 2 : 1;
}

bool isClosing(char32_t code)
{
    // untranslated: characters, not a text
    return std::u32string_view(U"、。，．）」』】〕！？ー…").find(code) != std::u32string_view::npos;
}

bool isOpening(char32_t code)
{
    // untranslated: characters, not a text
    return std::u32string_view(U"（「『【〔").find(code) != std::u32string_view::npos;
}

// Whether a line may end after `before` and the next begin with `after`; an option in
// square brackets ("[--wait SECONDS]") stays on one line.
bool breaksBetween(char32_t before, char32_t after, int bracketDepth)
{
    if (before == U' ' || after == U' ')
        return bracketDepth == 0;
    return (isWide(before) || isWide(after)) && !isClosing(after) && !isOpening(before);
}

} // namespace

std::string wrapText(const std::string& text, std::size_t firstColumn, std::size_t indent, std::size_t width)
{
    const std::vector<Character> characters = charactersOf(text);
    std::string wrapped;
    std::size_t lineStart = 0; // index of the first character of the current line
    std::size_t columns = 0;
    std::size_t lastBreak = 0; // a break is allowed before this character; 0: none yet
    int bracketDepth = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i > lineStart && breaksBetween(characters[i - 1].code, characters[i].code, bracketDepth))
            lastBreak = i;
        bracketDepth += characters[i].code == U'[' ? 1 : characters[i].code == U']' ? -1 : 0;
        columns += columnsOf(characters[i].code);
        if (columns + (lineStart == 0 ? firstColumn : indent) <= width || lastBreak <= lineStart)
            continue;
        // End the line at the last break: a space there is dropped.
        std::size_t end = lastBreak;
        while (end > lineStart && characters[end - 1].code == U' ')
            --end;
        for (std::size_t c = lineStart; c < end; ++c)
            wrapped += characters[c].bytes;
        wrapped += "\n" + std::string(indent, ' ');
        lineStart = lastBreak;
        while (lineStart < characters.size() && characters[lineStart].code == U' ')
            ++lineStart;
        columns = 0;
        for (std::size_t c = lineStart; c <= i; ++c)
            columns += columnsOf(characters[c].code);
    }
    for (std::size_t c = lineStart; c < characters.size(); ++c)
        wrapped += characters[c].bytes;
    return wrapped;
}

} // namespace cli
