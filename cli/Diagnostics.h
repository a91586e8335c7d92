#pragma once

#include "FileStamp.h"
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
void reportWarning(std::ostream& err, const std::string& file, const std::string& message);

// From now on every tree read by readCodeFileReporting stays in memory until the process
// ends, so that a command does not spend its last tenth taking a large tree apart node by
// node just before the system frees all of it at once. For the program's main, not for
// callers that run commands again and again.
void keepTreesUntilExit();

// Reads a code file; on any problem prints it and returns an empty pointer. A document
// without a "database" element is a problem here: it is not a code file. `stamp` receives
// what was read.
model::Node::Ptr readCodeFileReporting(const std::string& file, std::ostream& err, model::FileStamp* stamp = nullptr);

} // namespace cli
