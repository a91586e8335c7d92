#pragma once

#include "Node.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace model {

// Hands the code file layout of a tree out in chunks of about a mebibyte.
void printCodeFile(const Node& root, const std::function<void(std::string_view)>& writeChunk);

// The bytes of a tree as a code file.
std::string codeFileText(const Node& root);

// Writes the tree under `root` as a code file, replacing the file only when every byte
// was written (model::stream_error otherwise, the old file untouched).
void writeCodeFile(const boost::filesystem::path& path, const Node& root);

// A code file without games: the declaration and an empty "database" element.
void writeEmptyCodeFile(const boost::filesystem::path& path);

} // namespace model
