#pragma once

#include "Exceptions.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace model {

// Parses `text` (zero-terminated, `size` bytes before the terminator) in place. A syntax
// error becomes model::parse_error with the parser's text and the 1-based line of the
// error. The parser overwrites bytes (line feeds included) as it goes, so the line feeds
// are indexed before it runs.
template <int Flags>
void parseXmlInPlace(rapidxml::xml_document<char>& document, char* text, std::size_t size)
{
    std::vector<std::size_t> lineFeeds;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '\n', size - (at - text)))); ++at)
        lineFeeds.push_back(static_cast<std::size_t>(at - text));
    try {
        document.parse<Flags>(text);
    } catch (const rapidxml::parse_error& error) {
        const auto offset = static_cast<std::size_t>(error.where<char>() - text);
        const auto before = std::lower_bound(lineFeeds.begin(), lineFeeds.end(), offset) - lineFeeds.begin();
        throw parse_error(error.what(), static_cast<int>(before) + 1);
    }
}

} // namespace model
