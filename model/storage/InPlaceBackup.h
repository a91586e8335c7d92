#pragma once

#include "PosixFile.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <sys/stat.h>

namespace model {

class ContentHash;

extern const char* const InterruptedWriteMessage;
extern const char* const BackupLeftAloneMessage;

// What an in-place write is about to do: the file it writes (device and inode), the bytes
// it holds (size and hash) and the bytes it will hold. It ends the backup of the old bytes,
// checked by a hash of its own, so that a backup cut short is never taken for a finished
// one, and a backup is never settled into any other file than its own.
struct InPlaceRecord {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t oldSize = 0;
    std::uint64_t oldHash = 0;
    std::uint64_t newSize = 0;
    std::uint64_t newHash = 0;
};

// The backup of a file's old bytes while an in-place write runs: a file of a name of its
// own beside the file (".NAME.quillet-XXXXXXXX.backup"), kept open.
struct InPlaceBackup {
    boost::filesystem::path path;
    FileDescriptor fd;
};

// Copies the first `size` bytes of `from` over `to` (hashing them into `hash` when given),
// syncing a large copy as it goes; false on a read, write or sync error.
bool copyBytes(int from, int to, std::uint64_t size, ContentHash* hash = nullptr);
// Copies them, cuts `to` there and syncs it.
bool replaceContent(int from, int to, std::uint64_t size);

// Makes the backup of the open file `file` (`info`) at `target`: its bytes and then
// `record` (whose file, old size and hash it fills in), synced. Only its maker may write it
// and it has no access list; others read it as they read the file (its group, its mode
// without write bits), and nobody but its maker where the file has an access list, so that
// it never shows what the file hides. Only a complete backup gets its name. An invalid one
// (errno set) when it could not be made.
InPlaceBackup makeInPlaceBackup(const boost::filesystem::path& target, int file, const struct stat& info,
                                InPlaceRecord& record);

// Removes the backup once the write is done.
void removeInPlaceBackup(InPlaceBackup& backup);

// Settles what an in-place write killed part-way left beside the code file at `path`,
// under the file's lock, so that a write still running is never taken for one that
// stopped. Only a backup that is ours is settled: a plain file of one link that nobody but
// its owner may write, with no access list, made by this user or the file's owner, ending
// in a whole record of this very file. Then a file that holds the whole old or new bytes
// keeps them, any other gets the old bytes back (through the one descriptor it was checked
// on), and the backup goes. Anything else at a backup's name is left alone and named once
// to the notice below. Raises stream_error naming the backup when the file needs its old
// bytes and cannot get them, and lock_error.
void resolveInterruptedWrite(const boost::filesystem::path& path);

// Who hears of a backup left alone (the code file and the backup), once per backup and
// process; nobody by default. Set once, at start.
void setBackupLeftAloneNotice(
    std::function<void(const boost::filesystem::path& file, const boost::filesystem::path& backup)> notice);

} // namespace model
