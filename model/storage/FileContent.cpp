#include "FileContent.h"

#include "Exceptions.h"
#include "PosixFile.h"
#include "Translation.h"
#include "Utf.h"

#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace model {

const char* const CannotOpenMessage = N_("ファイルを開けません。");
const char* const CannotReadMessage = N_("ファイルを読み込めません。");
const char* const TooBigMessage = "File is too big.";

namespace {

// Files from this size on get a mapping of their own on huge pages, which can be given
// back piece by piece; smaller ones are not worth the system calls.
constexpr std::size_t OwnMappingFrom = 8u << 20;

std::unique_ptr<char[], MemoryRelease> allocateContent(std::size_t bytes)
{
    return bytes >= OwnMappingFrom ? allocateOnHugePages(bytes)
                                   : std::unique_ptr<char[], MemoryRelease>(new char[bytes]);
}

} // namespace

void FileContent::releaseBefore(const char* position)
{
    const std::size_t mapped = bytes.get_deleter().mappedBytes;
    if (mapped == 0 || position < bytes.get())
        return;
    const auto offset = static_cast<std::size_t>(position - bytes.get());
    const std::size_t releasable = offset / HugePageBytes * HugePageBytes;
    if (releasable <= releasedBytes_)
        return;
    if (::madvise(bytes.get() + releasedBytes_, releasable - releasedBytes_, MADV_DONTNEED) == 0)
        releasedBytes_ = releasable;
}

std::function<std::string_view(const char*)> FileContent::releasingBehind(const char* textEnd)
{
    return [this, textEnd](const char* position) {
        releaseBefore(position);
        return std::string_view(position, static_cast<std::size_t>(textEnd - position));
    };
}

FileDescriptor openFileToRead(const boost::filesystem::path& path, struct stat& info)
{
    // Non-blocking open so that a named pipe cannot stall us; only regular files are read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0)
        throw stream_error(translated(CannotOpenMessage), pathToUtf16(path), systemReasonAbout(errno, path.string()));
    if (!S_ISREG(info.st_mode))
        throw stream_error(translated(CannotOpenMessage), pathToUtf16(path), systemReason(notAFileReason(info)));
    if (static_cast<std::uint64_t>(info.st_size) >= UINT32_MAX)
        throw stream_error(TooBigMessage, pathToUtf16(path));
    return file;
}

void readFileBytes(int file, char* buffer, std::size_t size, std::uint64_t offset, const boost::filesystem::path& path)
{
    errno = 0; // a file that shrank while being read has no reason to give
    if (!readAllAt(file, buffer, size, static_cast<long long>(offset)))
        throw stream_error(translated(CannotReadMessage), pathToUtf16(path), systemReason(errno));
}

FileContent readFileContent(const boost::filesystem::path& path)
{
    struct stat info {};
    const FileDescriptor file = openFileToRead(path, info);
    FileContent content;
    content.size = static_cast<std::size_t>(info.st_size);
    content.bytes = allocateContent(content.size + 1);
    content.bytes[content.size] = '\0';
    readFileBytes(file.get(), content.bytes.get(), content.size, 0, path);
    content.stamp = stampOf(info, hashBytes({content.bytes.get(), content.size}));
    return content;
}

} // namespace model
