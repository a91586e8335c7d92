/*
 * Replaces a file's contents while keeping the file itself. replaceInPlace reopens the target and
 * checks that it is still the expected inode. It copies the old bytes to a temporary .bak file
 * beside it, then copies the new bytes over the file, truncates it and syncs it. The backup is
 * removed after the new bytes are synced; after a failed write it is removed only if the old bytes
 * went back.
 */
#include "InPlaceReplacement.h"

#include "AtomicFileWriter.h"
#include "Exceptions.h"
#include "FileContent.h"
#include "TemporaryFile.h"
#include "Utf.h"

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace model {

namespace {

constexpr std::size_t CopyChunk = 1 << 20;

// Copies the first `size` bytes of `from` over `to`, cuts `to` there and syncs it.
bool copyContent(int from, int to, std::uint64_t size)
{
    const std::unique_ptr<char[]> buffer(new char[CopyChunk]);
    for (std::uint64_t offset = 0; offset < size;) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(CopyChunk, size - offset));
        const auto at = static_cast<long long>(offset);
        if (!readAllAt(from, buffer.get(), chunk, at) || !writeAllAt(to, {buffer.get(), chunk}, at))
            return false;
        offset += chunk;
    }
    // Truncating after the copy trims a file that shrinks: writing 200 new bytes over 300 old ones
    // leaves 200.
    return ::ftruncate(to, static_cast<off_t>(size)) == 0 && ::fsync(to) == 0;
}

} // namespace

struct stat replaceInPlace(const fs::path& target, const struct stat& expected, int source, std::uint64_t size,
                           const fs::path& reported)
{
    const FileDescriptor file(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // Device and inode must match `expected`, so a file put in its place after it was checked is
    // not written.
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || info.st_dev != expected.st_dev
        || info.st_ino != expected.st_ino)
        throw stream_error(CannotOpenMessage, pathToUtf16(reported));

    TemporaryFile backup = createTemporaryBeside(target, ".bak", 0600);
    if (!backup.fd.valid())
        throw stream_error(CannotWriteFolderMessage, pathToUtf16(folderOf(target)));
    const auto oldSize = static_cast<std::uint64_t>(info.st_size);
    // The folder is synced so that the backup's name is on disk before the file is touched.
    if (!copyContent(file.get(), backup.fd.get(), oldSize) || !syncFolderOf(target)) {
        ::unlink(backup.path.c_str());
        throw stream_error(CannotWriteMessage, pathToUtf16(reported));
    }
    if (!copyContent(source, file.get(), size)) {
        // The backup stays when even the old bytes cannot be put back.
        if (copyContent(backup.fd.get(), file.get(), oldSize))
            ::unlink(backup.path.c_str());
        throw stream_error(CannotWriteMessage, pathToUtf16(reported));
    }
    ::unlink(backup.path.c_str());
    syncFolderOf(target);
    ::fstat(file.get(), &info);
    return info;
}

} // namespace model
