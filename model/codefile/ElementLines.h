#pragma once

#include <cstddef>
#include <vector>

namespace model {

// The 1-based lines on which the games, versions and cheats of a well-formed code file
// start, in the order of the file, which is the order of the tree read from it.
// Comments, CDATA sections, processing instructions and the document type are passed
// over. A second pass for the few commands that name lines, so that nodes keep no line.
std::vector<int> elementLines(const char* text, std::size_t size);

} // namespace model
