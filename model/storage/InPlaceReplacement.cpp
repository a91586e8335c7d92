/*
 * Overwrites a file in place while keeping a backup of its old bytes. It reopens the target,
 * confirms its device and inode, and has makeInPlaceBackup make a backup whose record holds the
 * new size and hash. It then runs the caller's hook, copies the source over the file and removes
 * the backup. On a failed copy it tries to put the old bytes back from the backup before raising.
 */
#include "InPlaceReplacement.h"

#include "AtomicFileWriter.h"
#include "Exceptions.h"
#include "FileContent.h"
#include "InPlaceBackup.h"
#include "PosixFile.h"
#include "TemporaryFile.h"
#include "Utf.h"

#include <fcntl.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace model {

struct stat replaceInPlace(const fs::path& target, const struct stat& expected, int source, std::uint64_t size,
                           std::uint64_t hash, const fs::path& reported, const std::function<void()>& beforeFirstByte)
{
    const FileDescriptor file(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0)
        throw stream_error(translated(CannotOpenMessage), pathToUtf16(reported), systemReason(errno));
    // The name now points to a different file than the one expected; no system error applies, so
    // no reason is given.
    if (info.st_dev != expected.st_dev || info.st_ino != expected.st_ino)
        throw stream_error(translated(CannotOpenMessage), pathToUtf16(reported));

    InPlaceRecord record;
    record.newSize = size;
    record.newHash = hash;
    InPlaceBackup backup = makeInPlaceBackup(target, file.get(), info, record);
    if (!backup.fd.valid())
        throw stream_error(translated(CannotWriteFolderMessage), pathToUtf16(folderOf(target)), systemReason(errno));
    try {
        beforeFirstByte();
    } catch (...) {
        removeInPlaceBackup(backup);
        throw;
    }
    if (!replaceContent(source, file.get(), size)) {
        const int error = errno;
        // The backup stays when even the old bytes cannot be put back.
        if (replaceContent(backup.fd.get(), file.get(), record.oldSize))
            removeInPlaceBackup(backup);
        throw stream_error(translated(CannotWriteMessage), pathToUtf16(reported), systemReason(error));
    }
    removeInPlaceBackup(backup);
    ::fstat(file.get(), &info);
    return info;
}

} // namespace model
