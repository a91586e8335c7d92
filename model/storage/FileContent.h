#pragma once

#include "Exceptions.h"
#include "FileStamp.h"
#include "HugePageMemory.h"
#include "PosixFile.h"
#include "Utf.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace model {

extern const char* const CannotOpenMessage;
extern const char* const CannotReadMessage;
extern const char* const TooBigMessage;

// The whole content of a file followed by one zero byte, writable, ready to be parsed in
// place.
struct FileContent {
    std::unique_ptr<char[], MemoryRelease> bytes;
    std::size_t size = 0;
    FileStamp stamp;

    // Gives the memory of the bytes before `position` back to the system while a reader
    // goes on after it, so that a large file and the tree read from it do not both have
    // to fit at their largest. Only whole huge pages of a large file are given back; they
    // read as zeros afterwards (released() tells).
    void releaseBefore(const char* position);
    // For a reader of the text up to `textEnd` that tells where it stands (see
    // readCommonShape): releases what lies before, and hands back the rest.
    std::function<std::string_view(const char*)> releasingBehind(const char* textEnd);
    bool released() const { return releasedBytes_ > 0; }

private:
    std::size_t releasedBytes_ = 0;
};

// Opens a regular file to read it and tells its attributes; raises model::stream_error as
// readFileContent does.
FileDescriptor openFileToRead(const boost::filesystem::path& path, struct stat& info);
// Reads exactly `size` bytes of `path`, open as `file`, from `offset` on; raises
// model::stream_error when reading fails or the file ends early.
void readFileBytes(int file, char* buffer, std::size_t size, std::uint64_t offset, const boost::filesystem::path& path);

// Reads a regular file completely. Raises model::stream_error when it cannot be opened
// (also for folders, pipes and devices, which would block or never end), when it is
// 4294967295 bytes or more, or when reading fails or ends early.
FileContent readFileContent(const boost::filesystem::path& path);

// Reads a file and hands its content to `parse`; a parse_error raised meanwhile names the
// file.
template <typename Parse>
auto parseFileContent(const boost::filesystem::path& path, Parse parse) -> decltype(parse(std::declval<FileContent&>()))
{
    FileContent content = readFileContent(path);
    try {
        return parse(content);
    } catch (parse_error& error) {
        error.file = pathToUtf16(path);
        throw;
    }
}

} // namespace model
