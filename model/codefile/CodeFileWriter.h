#pragma once

#include "FileStamp.h"
#include "Node.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// Hands the code file layout of a tree out in chunks of about a mebibyte.
void printCodeFile(const Node& root, const std::function<void(std::string_view)>& writeChunk);

// The bytes of a tree as a code file.
std::string codeFileText(const Node& root);

// Writes the tree under `root` as a code file, replacing the file only when every byte
// was written (model::stream_error otherwise, the old file untouched). With the stamp of
// what was read from the file, a file changed on disk since is refused (changed_error).
// Returns the stamp of the file written.
FileStamp writeCodeFile(const boost::filesystem::path& path, const Node& root,
                        std::optional<FileStamp> readStamp = std::nullopt);

struct CodeFileWrite {
    boost::filesystem::path path;
    const Node* root;
    std::optional<FileStamp> readStamp;
};

// Writes several code files as one: every new file is written and synced, then every
// target is checked against what was read, and only then are they put in place, so that a
// failure before that point changes none of them.
std::vector<FileStamp> writeCodeFiles(const std::vector<CodeFileWrite>& files);

// A code file without games: the declaration and an empty "database" element.
void writeEmptyCodeFile(const boost::filesystem::path& path);

} // namespace model
