/*
 * Finds where game, version and cheat elements start by jumping from one "<" to the next.
 * Comments, CDATA, processing instructions and "<!" declarations are skipped whole, since they
 * hold no elements. Line feeds are counted only from the last element found, so each stretch of
 * text is counted once.
 */
#include "ElementLines.h"

#include "ByteSearch.h"
#include "CodeFileVocabulary.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace model {

namespace {

// Markup whose insides hold no elements, by how it starts and what ends it.
struct Skipped {
    std::string_view start;
    std::string_view end;
};
constexpr Skipped SkippedMarkup[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};

constexpr std::string_view NodeElements[] = {vocabulary::Game, vocabulary::Version, vocabulary::Cheat};

bool startsWith(const char* at, const char* end, std::string_view prefix)
{
    return static_cast<std::size_t>(end - at) >= prefix.size() && std::memcmp(at, prefix.data(), prefix.size()) == 0;
}

bool isNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

bool startsNodeElement(const char* at, const char* end)
{
    return std::any_of(std::begin(NodeElements), std::end(NodeElements), [&](std::string_view name) {
        // The name must be followed by a name end inside the text, so a longer name that only
        // starts with one of these is not taken.
        return startsWith(at + 1, end, name) && at + 1 + name.size() < end && isNameEnd(at[1 + name.size()]);
    });
}

const char* find(const char* from, const char* end, std::string_view what)
{
    const char* found = std::search(from, end, what.begin(), what.end());
    // Moves past the match, or to `end` when there is none, so an unclosed section runs to the end
    // of the text.
    return found == end ? end : found + what.size();
}

// Past the document type, whose internal subset in brackets may hold ">".
const char* pastDocumentType(const char* at, const char* end)
{
    const char* close = std::find(at, end, '>');
    const char* open = std::find(at, close, '[');
    if (open == close)
        return close == end ? end : close + 1;
    // With an internal subset, the first "]" after "[" and then the next ">" end the declaration.
    return find(find(open, end, "]"), end, ">");
}

// Past markup that starts at `at` and holds no elements; `at` itself when it is none.
const char* pastSkipped(const char* at, const char* end)
{
    for (const Skipped& markup : SkippedMarkup)
        if (startsWith(at, end, markup.start))
            return find(at + markup.start.size(), end, markup.end);
    // Any other "<!" markup is passed over like a document type.
    if (startsWith(at, end, "<!"))
        return pastDocumentType(at, end);
    return at;
}

} // namespace

std::vector<int> elementLines(const char* text, std::size_t size)
{
    std::vector<int> lines;
    const char* const end = text + size;
    const char* counted = text;
    int line = 1;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '<', end - at)));) {
        if (const char* past = pastSkipped(at, end); past != at) {
            at = past;
            continue;
        }
        if (startsNodeElement(at, end)) {
            // Adds only the feeds since the previous element, so the line is a running total.
            line += static_cast<int>(countLineFeeds(counted, at));
            counted = at;
            lines.push_back(line);
        }
        // Steps past the "<" alone, so attributes are scanned as plain text.
        ++at;
    }
    return lines;
}

} // namespace model
