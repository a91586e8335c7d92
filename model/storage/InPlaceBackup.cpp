/*
 * Makes, checks and settles the backup that guards an in-place overwrite. makeInPlaceBackup copies
 * the file's bytes into a maker-only temporary and appends a Trailer (magic, InPlaceRecord and a
 * hash over both) right after them. It then sets the group and mode and syncs, and only after that
 * renames the temporary to a fresh backup name. resolveInterruptedWrite finds the backup names
 * beside the target and opens the target once under its lock. It then settles each backup: one
 * that passes oursToSettle is removed once the file holds a whole old or new version, restoring
 * the old bytes when needed. Backups that fail those checks are reported once per process through
 * the notice kept with noticeMutex and noticedBackups.
 */
#include "InPlaceBackup.h"

#include "AccessList.h"
#include "BackgroundSync.h"
#include "Exceptions.h"
#include "FileLock.h"
#include "FileStamp.h"
#include "LinkResolution.h"
#include "TemporaryFile.h"
#include "Utf.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = boost::filesystem;

namespace model {

const char* const InterruptedWriteMessage =
    N_("ファイルへの書き込みが途中で止まっています。元の内容は %s にあります。");
const char* const BackupLeftAloneMessage =
    N_("%s はこのファイルに戻してよいバックアップではないため、そのままにしました。");

namespace {

constexpr const char* BackupSuffix = ".backup";
constexpr const char* EarlierBackupTag = "backup"; // the one fixed name of earlier versions
// The size of the buffer that copyBytes and hashOf use for each read, 1 << 20 bytes.
constexpr std::size_t CopyChunk = 1 << 20;
constexpr char Magic[8] = {'Q', 'L', 'B', 'A', 'K', 0, 0, 2};
constexpr mode_t MakerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t ReadBits = S_IRGRP | S_IROTH;

// Written right after the old bytes, so a finished backup is oldSize plus sizeof(Trailer) bytes
// long; readRecord finds the trailer at the end by that rule.
struct Trailer {
    char magic[sizeof Magic];
    InPlaceRecord record;
    std::uint64_t check;
};

// Guards leftAloneNotice and noticedBackups, which noticeLeftAlone reads and fills and
// setBackupLeftAloneNotice replaces.
std::mutex noticeMutex;
std::function<void(const fs::path&, const fs::path&)> leftAloneNotice;
std::set<fs::path> noticedBackups;

std::uint64_t checkOf(const Trailer& trailer)
{
    // Hashes every byte of the trailer up to the check field, so the magic and the record are
    // covered and the check itself is not.
    return hashBytes({reinterpret_cast<const char*>(&trailer), offsetof(Trailer, check)});
}

bool writeTrailer(int fd, const InPlaceRecord& record)
{
    Trailer trailer{};
    std::memcpy(trailer.magic, Magic, sizeof Magic);
    trailer.record = record;
    trailer.check = checkOf(trailer);
    // Placed at oldSize, right after the copied bytes, so the record must already hold oldSize
    // when this is called.
    return writeAllAt(fd, {reinterpret_cast<const char*>(&trailer), sizeof trailer},
                      static_cast<long long>(record.oldSize));
}

// The record at the end of a backup of `size` bytes, when it is whole and fits the size.
bool readRecord(int fd, std::uint64_t size, InPlaceRecord& record)
{
    Trailer trailer{};
    // A file shorter than a trailer, or one whose end cannot be read, has no record.
    if (size < sizeof trailer
        || !readAllAt(fd, reinterpret_cast<char*>(&trailer), sizeof trailer,
                      static_cast<long long>(size - sizeof trailer)))
        return false;
    // The size test ties the record to the file's length. A backup whose length is not oldSize
    // plus the trailer is rejected, even if its last bytes carry the magic and a valid check.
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

bool holdsBytes(int fd, std::uint64_t actualSize, std::uint64_t size, std::uint64_t hash)
{
    std::uint64_t actual = 0;
    // Sizes are compared first, so the file is hashed only when its length fits. For example, a
    // 10-byte file against a record of 12 bytes is rejected without being read.
    return actualSize == size && hashOf(fd, size, actual) && actual == hash;
}

bool holdsWholeBytes(int file, const struct stat& info, const InPlaceRecord& record)
{
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // True when the file already holds either complete version, in which case nothing needs
    // restoring.
    return holdsBytes(file, size, record.newSize, record.newHash)
           || holdsBytes(file, size, record.oldSize, record.oldHash);
}

// Gives `file` the old bytes back from `backup`, checked against the record first.
bool restoreOldBytes(int file, int backup, const InPlaceRecord& record)
{
    std::uint64_t hash = 0;
    // The backup's old bytes are hashed and checked against the record before any of them are
    // written into the file.
    return hashOf(backup, record.oldSize, hash) && hash == record.oldHash
           && replaceContent(backup, file, record.oldSize);
}

// The permission bits of a backup of `file` (`info`) whose group is already set, or not
// (`fileGroup`): readable as the file is, writable by its maker alone. Where the file has an
// access list, its maker alone may read it.
mode_t backupModeOf(int file, const struct stat& info, bool fileGroup)
{
    // An access list on the file may hide it from users that the plain permission bits would let
    // read it, so then only the maker may read the backup.
    if (AccessList::of(file).present())
        return MakerOnly;
    // Group read is kept only when the backup's group was set to the file's; otherwise only the
    // others-read bit is copied. For example, a file of mode 0644 gives 0644 with the group set
    // and 0604 without it.
    return MakerOnly | (info.st_mode & (fileGroup ? ReadBits : S_IROTH));
}

// Whether the open backup is ours to put into the file (`fileInfo`): see
// resolveInterruptedWrite.
bool oursToSettle(int backup, const struct stat& fileInfo, InPlaceRecord& record)
{
    struct stat info {};
    // Refused cases: a failed fstat, anything but a regular file, a file with other hard links,
    // one that group or others may write, one with an access list, or one owned by neither this
    // user nor the file's owner.
    if (::fstat(backup, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 || AccessList::of(backup).present()
        || (info.st_uid != ::geteuid() && info.st_uid != fileInfo.st_uid))
        return false;
    // The trailer must also be whole and name this very device and inode, so a backup is never put
    // into another file.
    return readRecord(backup, static_cast<std::uint64_t>(info.st_size), record)
           && record.device == static_cast<std::uint64_t>(fileInfo.st_dev)
           && record.inode == static_cast<std::uint64_t>(fileInfo.st_ino);
}

// Removes `path` when it still names the open file `fd`.
void removeIfStillNamed(const fs::path& path, int fd)
{
    struct stat opened {};
    // Checked against the open descriptor, so a different file now at that name is not unlinked;
    // the folder is synced so that the removal lasts.
    if (::fstat(fd, &opened) == 0 && pathNamesFile(path, opened) && ::unlink(path.c_str()) == 0)
        syncFolderOf(path);
}

void noticeLeftAlone(const fs::path& file, const fs::path& backup)
{
    const std::lock_guard<std::mutex> guard(noticeMutex);
    // The set is filled only while a notice is set, and insert's second is false for a backup
    // already named, so each backup reaches a set notice at most once per process.
    if (leftAloneNotice && noticedBackups.insert(backup).second)
        leftAloneNotice(file, backup);
}

[[noreturn]] void failNamingBackup(const fs::path& target, const fs::path& backup)
{
    throw stream_error((boost::format(translated(InterruptedWriteMessage)) % backup.string()).str(),
                       pathToUtf16(target));
}

// Every name beside `target` that a backup has or had.
std::vector<fs::path> backupNamesBeside(const fs::path& target)
{
    // The salted names with the backup suffix, plus the fixed name when lstat finds anything
    // there, link or not.
    std::vector<fs::path> names = saltedNamesBeside(target, BackupSuffix);
    const fs::path earlier = fixedNameBeside(target, EarlierBackupTag);
    struct stat info {};
    if (::lstat(earlier.c_str(), &info) == 0)
        names.push_back(earlier);
    return names;
}

// Settles one backup of the open file `file` (see resolveInterruptedWrite).
void settle(const fs::path& target, int file, const struct stat& fileInfo, const fs::path& backupPath, bool locked)
{
    const FileDescriptor backup(::open(backupPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // Only ENOENT means the backup is simply gone; any other failure to open it falls through to
    // the notice.
    if (!backup.valid() && errno == ENOENT)
        return; // its write ended while we waited for the lock
    InPlaceRecord record;
    if (!backup.valid() || !oursToSettle(backup.get(), fileInfo, record))
        return noticeLeftAlone(target, backupPath);
    const bool whole = holdsWholeBytes(file, fileInfo, record);
    if (!locked) {
        // Without the lock a write may still be running: read what is there, if whole.
        if (!whole)
            failNamingBackup(target, backupPath);
        return;
    }
    // Under the lock, a file that holds neither version gets the old bytes back. If that fails,
    // the exception names the backup and the backup stays in place.
    if (!whole && !restoreOldBytes(file, backup.get(), record))
        failNamingBackup(target, backupPath);
    // Reached only once the file holds a whole version, either already or after the restore.
    removeIfStillNamed(backupPath, backup.get());
}

} // namespace

bool copyBytes(int from, int to, std::uint64_t size, ContentHash* hash)
{
    const std::unique_ptr<char[]> buffer(new char[CopyChunk]);
    // Told each offset as it is written; stop returns an error number (zero on success), which is
    // passed on through errno.
    BackgroundSync sync(to);
    for (std::uint64_t offset = 0; offset < size;) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(CopyChunk, size - offset));
        const auto at = static_cast<long long>(offset);
        if (!readAllAt(from, buffer.get(), chunk, at) || !writeAllAt(to, {buffer.get(), chunk}, at))
            return false;
        if (hash)
            hash->add({buffer.get(), chunk});
        offset += chunk;
        sync.wrote(offset);
    }
    if (const int error = sync.stop()) {
        errno = error;
        return false;
    }
    return true;
}

bool replaceContent(int from, int to, std::uint64_t size)
{
    // Truncating after the copy drops any tail of a longer old file; for example, copying 5 bytes
    // over 8 leaves 5.
    return copyBytes(from, to, size) && ::ftruncate(to, static_cast<off_t>(size)) == 0 && ::fsync(to) == 0;
}

InPlaceBackup makeInPlaceBackup(const fs::path& target, int file, const struct stat& info, InPlaceRecord& record)
{
    // Created maker-only, so nobody else can read the partial copy before its final mode is set.
    TemporaryFile temporary = createTemporaryBeside(target, ".tmp", MakerOnly);
    if (!temporary.fd.valid()) {
        errno = temporary.error;
        return {};
    }
    const int fd = temporary.fd.get();
    record.device = static_cast<std::uint64_t>(info.st_dev);
    record.inode = static_cast<std::uint64_t>(info.st_ino);
    record.oldSize = static_cast<std::uint64_t>(info.st_size);
    ContentHash oldBytes;
    // The temporary's access list is removed before any byte of the file is copied into it.
    bool made = AccessList::remove(fd) && copyBytes(file, fd, record.oldSize, &oldBytes);
    record.oldHash = oldBytes.value();
    // A failed chown is not fatal; it only narrows the mode that backupModeOf gives.
    const bool fileGroup = ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0;
    made =
        made && writeTrailer(fd, record) && ::fchmod(fd, backupModeOf(file, info, fileGroup)) == 0 && ::fsync(fd) == 0;
    InPlaceBackup backup;
    // Only a complete, synced backup gets a backup name, so any file found under such a name was
    // finished.
    if (made && renameToFreshName(temporary.path, target, BackupSuffix, backup.path)) {
        backup.fd = std::move(temporary.fd);
        // If the folder cannot be synced, the name may be lost in a crash, so the backup is
        // withdrawn and the call fails.
        if (syncFolderOf(target))
            return backup;
        removeInPlaceBackup(backup);
        return {};
    }
    // errno is saved across the unlink, so the caller sees the failure that stopped the backup.
    const int error = errno;
    ::unlink(temporary.path.c_str());
    errno = error;
    return {};
}

void removeInPlaceBackup(InPlaceBackup& backup)
{
    // Unlinks the backup only while it still names this open file, then closes the descriptor; an
    // invalid backup is only reset.
    if (backup.fd.valid())
        removeIfStillNamed(backup.path, backup.fd.get());
    backup.fd.reset();
}

void resolveInterruptedWrite(const fs::path& path)
{
    fs::path target;
    try {
        // Backups lie beside the resolved file, so links are followed first; a link that cannot be
        // followed is left for the read to report.
        target = resolveLinksForWriting(path);
    } catch (const stream_error&) {
        return; // the read reports the link
    }
    const std::vector<fs::path> backups = backupNamesBeside(target);
    if (backups.empty())
        return;
    // Whether the lock was granted is passed on to settle, which without it only checks and never
    // writes.
    const FileLock lock(path);
    // The file is opened once; everything is checked and settled through this descriptor.
    FileDescriptor file(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid())
        file = FileDescriptor(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat fileInfo {};
    if (!file.valid() || ::fstat(file.get(), &fileInfo) != 0 || !S_ISREG(fileInfo.st_mode))
        return; // the read reports it
    for (const fs::path& backup : backups)
        if (::fstat(file.get(), &fileInfo) == 0)
            settle(target, file.get(), fileInfo, backup, lock.locked());
}

void setBackupLeftAloneNotice(std::function<void(const fs::path& file, const fs::path& backup)> notice)
{
    const std::lock_guard<std::mutex> guard(noticeMutex);
    leftAloneNotice = std::move(notice);
}

} // namespace model
