/*
 * Converts between UTF-8 and UTF-16, turning malformed input into U+FFFD rather than throwing, and
 * cuts UTF-8 text on character boundaries. toUtf16 checks validity before its unchecked
 * conversion, toUtf8 joins surrogate pairs by hand, and cutText builds on utf8Boundary.
 */
#include "Utf.h"

#include <utf8.h>

#include <iterator>

namespace model {

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string result;
    result.reserve(utf8.size());
    // The unchecked converter assumes valid input, so invalid text is first repaired into a copy.
    if (utf8::is_valid(utf8.begin(), utf8.end())) {
        utf8::unchecked::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(result));
        return result;
    }
    std::string repaired;
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(repaired));
    utf8::unchecked::utf8to16(repaired.begin(), repaired.end(), std::back_inserter(result));
    return result;
}

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string toUtf8(std::u16string_view utf16)
{
    std::string result;
    result.reserve(utf16.size());
    auto out = std::back_inserter(result);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        char32_t codePoint = unit;
        if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            codePoint = ReplacementCharacter;
        }
        utf8::unchecked::append(codePoint, out);
    }
    return result;
}

std::size_t utf8Boundary(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t end = maxBytes;
    // Steps back over continuation bytes (10xxxxxx) so the cut lands before a lead byte. text[end]
    // is in range because size exceeds maxBytes here.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

std::string cutText(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    // The "…" adds three bytes beyond maxBytes.
    return std::string(text.substr(0, utf8Boundary(text, maxBytes))) + "…";
}

std::u16string pathToUtf16(const boost::filesystem::path& path)
{
    return toUtf16(path.string());
}

} // namespace model
