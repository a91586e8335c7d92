#pragma once

#include "FileStamp.h"
#include "Node.h"

#include <boost/filesystem/path.hpp>

namespace model {

extern const char* const VersionMismatchMessage;
extern const char* const UnexpectedNodeMessage;
extern const char* const UnsupportedFormatMessage;
extern const char* const NoDatabaseMessage;

// Reads a code file into a new tree. Returns an empty pointer when the document has no
// "database" element. Raises stream_error, parse_error (with `file`), node_error and
// code_error (more than 120 cheats in a version). `stamp`, when given, receives what was
// read, for a later write to tell whether the file changed meanwhile. `duplicates`, when
// given, receives the count of the tree's duplicates, which are marked in it as
// markDuplicates and markDuplicateCrcs mark them (found as the file is read, where the
// fast reader reads it).
Node::Ptr readCodeFile(const boost::filesystem::path& path, FileStamp* stamp = nullptr, int* duplicates = nullptr);

// The parsing step over a zero-terminated, writable buffer holding the whole file; the
// buffer is changed. A parse_error leaves it with an empty `file`.
Node::Ptr parseCodeText(char* text);

} // namespace model
