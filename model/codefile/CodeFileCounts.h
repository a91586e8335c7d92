#pragma once

#include "CommonCodeFileReader.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <optional>

namespace model {

// What a code file holds, and how many duplicates (as marking the duplicates of its tree
// counts them).
struct CodeFileCounts {
    std::size_t games = 0;
    std::size_t versions = 0;
    std::size_t cheats = 0;
    std::size_t duplicates = 0;
};

// The counts of a text of the common shape (see readCommonCodeFile), taken as it is read;
// nothing for any other text.
std::optional<CodeFileCounts> countCommonShape(const char* text, std::size_t size,
                                               const ReadProgress& progress = nullptr);

// The counts of a code file without keeping its tree: a file of the common shape is
// counted as it is read, any other is read into a tree first. Results and errors are
// those of readCodeFile and markDuplicates and markDuplicateCrcs; nothing for a document without "database".
std::optional<CodeFileCounts> countCodeFile(const boost::filesystem::path& path);

} // namespace model
