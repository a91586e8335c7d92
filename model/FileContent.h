#pragma once

#include "FileStamp.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <memory>

namespace model {

extern const char* const CannotOpenMessage;
extern const char* const CannotReadMessage;
extern const char* const TooBigMessage;

// The whole content of a file followed by one zero byte, writable, ready to be parsed in
// place.
struct FileContent {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    FileStamp stamp;
};

// Reads a regular file completely. Raises model::stream_error when it cannot be opened
// (also for folders, pipes and devices, which would block or never end), when it is
// 4294967295 bytes or more, or when reading fails or ends early.
FileContent readFileContent(const boost::filesystem::path& path);

} // namespace model
