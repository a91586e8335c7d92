#pragma once

#include "Node.h"

#include <cstddef>
#include <functional>

namespace model {

// Reads a code file of the common shape quickly, without building an XML document first:
// declarations or processing instructions, then "database" with "game", "version" and
// "cheat" elements, attributes, text and the predefined and numeric character references.
// Returns an empty pointer for anything else (comments, CDATA, other entities, unexpected
// names, errors of any kind, the cheat limit): the XML parser then reads the file, so
// results and errors are always the parser's own. Never changes `text`. After each game
// it tells `readUpTo` where it is: nothing before that is read again.
Node::Ptr readCommonCodeFile(const char* text, std::size_t size,
                             const std::function<void(const char*)>& readUpTo = nullptr);

} // namespace model
