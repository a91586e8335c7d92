#pragma once

#include "Node.h"

#include <boost/filesystem/path.hpp>

#include <ostream>
#include <string>

namespace cli {

// Prints the exception being handled as a compiler-style diagnostic about `file`:
// "FILE:LINE: error: ..." for XML syntax errors, "FILE: error: ... [NODE PATH]" for format
// errors, "FILE: error: ..." for everything else. Call only from inside a catch block.
void reportCurrentException(std::ostream& err, const std::string& file);

void reportError(std::ostream& err, const std::string& file, const std::string& message);

// Reads a code file; on any problem prints it and returns an empty pointer. A document
// without a "database" element is a problem here: it is not a code file.
model::Node::Ptr readCodeFileReporting(const std::string& file, std::ostream& err);

// Writes a code file safely; on failure prints the problem and returns false.
bool writeCodeFileReporting(const std::string& file, const model::Node& root, std::ostream& err);

} // namespace cli
