// The nesting scan that guards the XML parser against deep recursion must count levels as
// the parser does: whenever the parser builds a tree of depth D, the scan lets a limit of
// D pass and stops a limit of D - 1. (Inputs stay short enough here for the parser's own
// recursion.)
#include "XmlNesting.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Flags = rapidxml::parse_trim_whitespace;

std::size_t elementDepth(const rapidxml::xml_node<char>& document)
{
    std::size_t deepest = 0;
    std::vector<std::pair<const rapidxml::xml_node<char>*, std::size_t>> pending{{&document, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto* child = node->first_node(); child; child = child->next_sibling())
            if (child->type() == rapidxml::node_element)
                pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t length = std::strlen(text.c_str()); // the parser stops at a NUL byte
    const std::string original = text.substr(0, length);
    rapidxml::xml_document<char> document;
    try {
        document.parse<Flags>(text.data());
    } catch (const rapidxml::parse_error&) {
        return 0;
    }
    const std::size_t depth = elementDepth(document);
    if (model::findTooDeepElement(original.c_str(), length, depth) != length)
        std::abort();
    if (depth > 0 && model::findTooDeepElement(original.c_str(), length, depth - 1) == length)
        std::abort();
    return 0;
}
