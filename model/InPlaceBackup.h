#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <sys/stat.h>

namespace model {

class ContentHash;

extern const char* const InterruptedWriteMessage;

// What an in-place write is about to do: the bytes the file holds (size and hash) and the
// bytes it will hold. It ends the backup of the old bytes, checked by a hash of its own,
// so that a backup cut short is never taken for a finished one.
struct InPlaceRecord {
    std::uint64_t oldSize = 0;
    std::uint64_t oldHash = 0;
    std::uint64_t newSize = 0;
    std::uint64_t newHash = 0;
};

// Where the backup of `target` stands while an in-place write runs.
boost::filesystem::path inPlaceBackupOf(const boost::filesystem::path& target);

// Copies the first `size` bytes of `from` over `to` (hashing them into `hash` when given);
// false on a read or write error.
bool copyBytes(int from, int to, std::uint64_t size, ContentHash* hash = nullptr);

// Makes the backup of the open file `file` (`info`): its bytes and then `record` (whose
// old size and hash it fills in), synced, with the file's group and mode as far as we may
// give them, so that whoever may read the file may read its backup. Only a complete backup
// gets its name. False when it could not be made.
bool makeInPlaceBackup(const boost::filesystem::path& target, int file, const struct stat& info, InPlaceRecord& record);

// Removes the backup once the write is done.
void removeInPlaceBackup(const boost::filesystem::path& target);

// Settles what an in-place write killed part-way left beside the code file at `path`,
// under the file's lock, so that a write still running is never taken for one that
// stopped. A file that holds the whole old or new bytes keeps them; any other is given the
// old bytes back from the backup; then the backup goes. A backup that is not a finished one
// of ours, or whose owner may not write the file, is left alone. Raises stream_error
// naming the backup when the file needs its old bytes and cannot get them, and lock_error.
void resolveInterruptedWrite(const boost::filesystem::path& path);

} // namespace model
