/*
 * Keeps an in-place write recoverable after a crash. makeInPlaceBackup copies the file's bytes
 * into a temporary file beside it and appends a Trailer that holds the InPlaceRecord with a hash
 * of its own. It syncs the copy and only then renames it to the fixed backup name;
 * removeInPlaceBackup deletes it once the write is done. On a later read, resolveInterruptedWrite
 * finds any leftover backup and checks its trailer. It then keeps a file whose bytes match the old
 * or the new hash, or copies the old bytes back.
 */
#include "InPlaceBackup.h"

#include "Exceptions.h"
#include "FileLock.h"
#include "FileStamp.h"
#include "LinkResolution.h"
#include "PosixFile.h"
#include "TemporaryFile.h"
#include "Utf.h"
#include "WriterTrust.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace model {

const char* const InterruptedWriteMessage =
    N_("ファイルへの書き込みが途中で止まっています。元の内容は %s にあります。");

namespace {

constexpr const char* BackupTag = "backup";
constexpr std::size_t CopyChunk = 1 << 20;
// These eight bytes start the trailer; together with the check they tell a finished backup from
// one cut short or from some other file under the same name.
constexpr char Magic[8] = {'Q', 'L', 'B', 'A', 'K', 0, 0, 1};

// The trailer is written and read as raw bytes, so its layout must match between makeInPlaceBackup
// and readRecord.
struct Trailer {
    char magic[sizeof Magic];
    InPlaceRecord record;
    std::uint64_t check;
};

// Hashes every byte before the check field, that is the magic and the whole record, so a change to
// either no longer matches.
std::uint64_t checkOf(const Trailer& trailer)
{
    return hashBytes({reinterpret_cast<const char*>(&trailer), offsetof(Trailer, check)});
}

bool writeTrailer(int fd, const InPlaceRecord& record)
{
    Trailer trailer{};
    std::memcpy(trailer.magic, Magic, sizeof Magic);
    trailer.record = record;
    trailer.check = checkOf(trailer);
    // The trailer goes at offset oldSize, directly after the copied bytes; readRecord depends on
    // this when it requires oldSize to equal the backup's length minus the trailer.
    return writeAllAt(fd, {reinterpret_cast<const char*>(&trailer), sizeof trailer},
                      static_cast<long long>(record.oldSize));
}

// The record at the end of a backup of `size` bytes, when it is whole and fits the size.
bool readRecord(int fd, std::uint64_t size, InPlaceRecord& record)
{
    // For a 1000-byte file the backup is 1000 + sizeof(Trailer) bytes long; the trailer is read
    // from offset 1000, and its oldSize must be 1000.
    Trailer trailer{};
    if (size < sizeof trailer
        || !readAllAt(fd, reinterpret_cast<char*>(&trailer), sizeof trailer,
                      static_cast<long long>(size - sizeof trailer)))
        return false;
    if (std::memcmp(trailer.magic, Magic, sizeof Magic) != 0 || trailer.check != checkOf(trailer)
        || trailer.record.oldSize != size - sizeof trailer)
        return false;
    record = trailer.record;
    return true;
}

// The hash of the first `size` bytes of `fd`; false on a read error.
bool hashOf(int fd, std::uint64_t size, std::uint64_t& hash)
{
    const std::unique_ptr<char[]> buffer(new char[CopyChunk]);
    ContentHash content;
    for (std::uint64_t offset = 0; offset < size;) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(CopyChunk, size - offset));
        if (!readAllAt(fd, buffer.get(), chunk, static_cast<long long>(offset)))
            return false;
        content.add({buffer.get(), chunk});
        offset += chunk;
    }
    hash = content.value();
    return true;
}

// True only when the file is exactly `size` bytes long and those bytes hash to `hash`; the length
// is compared first, so a file of the wrong length is never read.
bool holdsBytes(int fd, std::uint64_t actualSize, std::uint64_t size, std::uint64_t hash)
{
    std::uint64_t actual = 0;
    return actualSize == size && hashOf(fd, size, actual) && actual == hash;
}

// Gives `file` the old bytes back from `backup`, checked against the record first.
bool restoreOldBytes(const fs::path& target, int backup, const InPlaceRecord& record)
{
    std::uint64_t hash = 0;
    // The backup is hashed again before use, so a damaged backup is never copied over the file.
    if (!hashOf(backup, record.oldSize, hash) || hash != record.oldHash)
        return false;
    // Opened without O_TRUNC: the old bytes overwrite the file where it stands and it is then cut
    // to the old size, so the same file, with its owner and links, is kept.
    const FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return file.valid() && copyBytes(backup, file.get(), record.oldSize)
           && ::ftruncate(file.get(), static_cast<off_t>(record.oldSize)) == 0 && ::fsync(file.get()) == 0;
}

[[noreturn]] void failNamingBackup(const fs::path& target, const fs::path& backup)
{
    // The error names the backup path, so the user can find the old contents.
    throw stream_error((boost::format(translated(InterruptedWriteMessage)) % backup.string()).str(),
                       pathToUtf16(target));
}

} // namespace

fs::path inPlaceBackupOf(const fs::path& target)
{
    return fixedNameBeside(target, BackupTag);
}

bool copyBytes(int from, int to, std::uint64_t size, ContentHash* hash)
{
    const std::unique_ptr<char[]> buffer(new char[CopyChunk]);
    for (std::uint64_t offset = 0; offset < size;) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(CopyChunk, size - offset));
        const auto at = static_cast<long long>(offset);
        if (!readAllAt(from, buffer.get(), chunk, at) || !writeAllAt(to, {buffer.get(), chunk}, at))
            return false;
        if (hash)
            hash->add({buffer.get(), chunk});
        offset += chunk;
    }
    return true;
}

bool makeInPlaceBackup(const fs::path& target, int file, const struct stat& info, InPlaceRecord& record)
{
    // The copy gets a random name and mode 0600 while it is written, so the fixed backup name
    // never leads to a partial copy.
    TemporaryFile backup = createTemporaryBeside(target, ".tmp", 0600);
    if (!backup.fd.valid())
        return false;
    record.oldSize = static_cast<std::uint64_t>(info.st_size);
    ContentHash oldBytes;
    bool made = copyBytes(file, backup.fd.get(), record.oldSize, &oldBytes);
    record.oldHash = oldBytes.value();
    // Takes the file's read and write bits without execute or special bits. When the backup cannot
    // get the file's group, the group bits are dropped; for example 0664 becomes 0604.
    mode_t mode = info.st_mode & 0666;
    if (::fchown(backup.fd.get(), static_cast<uid_t>(-1), info.st_gid) != 0)
        mode &= ~0060; // not our group to give its members
    made = made && writeTrailer(backup.fd.get(), record) && ::fchmod(backup.fd.get(), mode) == 0
           && ::fsync(backup.fd.get()) == 0;
    const fs::path name = inPlaceBackupOf(target);
    // RENAME_NOREPLACE keeps an existing backup from being replaced; when the filesystem rejects
    // the flag with EINVAL, a plain rename is used instead.
    if (made && ::renameat2(AT_FDCWD, backup.path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0)
        made = errno == EINVAL && ::rename(backup.path.c_str(), name.c_str()) == 0;
    if (!made) {
        ::unlink(backup.path.c_str());
        return false;
    }
    // Success also requires the folder sync, so that the backup's name survives a crash.
    return syncFolderOf(target);
}

void removeInPlaceBackup(const fs::path& target)
{
    ::unlink(inPlaceBackupOf(target).c_str());
    // Errors from the unlink and the sync are ignored here.
    syncFolderOf(target);
}

void resolveInterruptedWrite(const fs::path& path)
{
    fs::path target;
    try {
        // Links are resolved so the backup is looked for beside the real file, where
        // makeInPlaceBackup puts it.
        target = resolveLinksForWriting(path);
    } catch (const stream_error&) {
        return; // the read reports the link
    }
    const fs::path backupPath = inPlaceBackupOf(target);
    struct stat backupInfo {};
    // With no backup, nothing was interrupted, and no lock is taken.
    if (::lstat(backupPath.c_str(), &backupInfo) != 0)
        return;
    const FileLock lock(path);
    // O_NOFOLLOW keeps a link placed at either name from being followed.
    const FileDescriptor backup(::open(backupPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const FileDescriptor file(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat fileInfo {};
    InPlaceRecord record;
    // A backup is acted on only when both are regular files, its owner may write the file, and its
    // trailer is whole and matches its size.
    if (!backup.valid() || !file.valid() || ::fstat(backup.get(), &backupInfo) != 0
        || ::fstat(file.get(), &fileInfo) != 0 || !S_ISREG(backupInfo.st_mode) || !S_ISREG(fileInfo.st_mode)
        || !userMayWrite(backupInfo.st_uid, fileInfo)
        || !readRecord(backup.get(), static_cast<std::uint64_t>(backupInfo.st_size), record))
        return; // not a backup of ours to act on
    const auto size = static_cast<std::uint64_t>(fileInfo.st_size);
    // The file counts as whole when it holds exactly the new bytes (the write finished) or exactly
    // the old ones (it never began). For example, a file killed part-way through growing from 100
    // to 200 bytes matches neither.
    const bool whole = holdsBytes(file.get(), size, record.newSize, record.newHash)
                       || holdsBytes(file.get(), size, record.oldSize, record.oldHash);
    if (!lock.locked()) {
        // Without the lock a write may still be running: read what is there, if whole.
        if (!whole)
            failNamingBackup(target, backupPath);
        return;
    }
    if (!whole && !restoreOldBytes(target, backup.get(), record))
        failNamingBackup(target, backupPath);
    // Here the lock is held and the file is whole or restored, so the backup is no longer needed.
    removeInPlaceBackup(target);
}

} // namespace model
