/*
 * Reads a whole regular file into a fresh buffer with one zero byte after it, and stamps it with
 * the file's status and a hash of its bytes.
 */
#include "FileContent.h"

#include "Exceptions.h"
#include "PosixFile.h"
#include "Utf.h"

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

namespace model {

const char* const CannotOpenMessage = "ファイルを開けません。";
const char* const CannotReadMessage = "ファイルを読み込めません。";
const char* const TooBigMessage = "File is too big.";

FileContent readFileContent(const boost::filesystem::path& path)
{
    // Non-blocking open so that a named pipe cannot stall us; only regular files are read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw stream_error(CannotOpenMessage, pathToUtf16(path));
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // Sizes from UINT32_MAX up are refused, so the size fits std::size_t even on 32-bit systems
    // and size + 1 cannot wrap.
    if (size >= UINT32_MAX)
        throw stream_error(TooBigMessage, pathToUtf16(path));

    FileContent content;
    content.size = static_cast<std::size_t>(size);
    content.bytes.reset(new char[content.size + 1]);
    content.bytes[content.size] = '\0';
    if (!readAll(file.get(), content.bytes.get(), content.size))
        throw stream_error(CannotReadMessage, pathToUtf16(path));
    // The stamp combines the fstat taken before reading with the hash of what was read.
    content.stamp = stampOf(info, hashBytes({content.bytes.get(), content.size}));
    return content;
}

} // namespace model
