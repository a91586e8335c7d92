#pragma once

#include "Exceptions.h"
#include "LineFeedMap.h"
#include "ParserMessages.h"
#include "Translation.h"
#include "XmlNesting.h"

#include <rapidxml/rapidxml.hpp>

#include <cstring>

namespace model {

// Far more element levels than any code file or game database has, and few enough for
// the parser's recursion on any stack we run on (sanitizers included).
constexpr std::size_t MaxXmlNesting = 5000;

// Parses `text` (zero-terminated, `size` bytes before the terminator) in place. A syntax
// error, or nesting deeper than MaxXmlNesting, becomes model::parse_error with the
// parser's text in our words and the 1-based line of the error. The parser overwrites bytes (line
// feeds included) as it goes, so where the line feeds were is noted before it runs.
template <int Flags> void parseXmlInPlace(rapidxml::xml_document<char>& document, char* text, std::size_t size)
{
    size = strnlen(text, size); // the parser stops at the first NUL byte
    const std::size_t tooDeep = findTooDeepElement(text, size, MaxXmlNesting);
    if (tooDeep != size)
        throw parse_error(translated(TooDeepMessage), LineFeedMap(text, size).lineAt(tooDeep));
    const LineFeedMap lineFeeds(text, size);
    try {
        document.parse<Flags>(text);
    } catch (const rapidxml::parse_error& error) {
        throw parse_error(parserMessage(error.what()),
                          lineFeeds.lineAt(static_cast<std::size_t>(error.where<char>() - text)));
    }
}

} // namespace model
