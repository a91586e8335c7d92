#pragma once

#include "BackgroundSync.h"
#include "FileLock.h"
#include "FileStamp.h"
#include "TemporaryFile.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace model {

extern const char* const CannotWriteMessage;
extern const char* const CannotWriteFolderMessage;
extern const char* const ChangedOnDiskMessage;

// Replaces a file without ever leaving it half written and without losing what the file is
// besides its bytes. It holds the file's lock (FileLock.h) from construction on, and first
// settles what an earlier write killed part-way left behind. The bytes go to a temporary
// file in the target's folder that already has the target's owner, group, extended
// attributes and mode (and is private until then); commit() syncs it and swaps it into
// place. Where a rename would lose something (hard links, an owner we may not give), the
// file is overwritten in place behind a complete backup instead. Symbolic links are
// followed as the kernel's link protection would. With the stamp of what was read,
// commit() refuses (changed_error) a file that someone else changed meanwhile, or created
// when it was missing. Every failure raises stream_error naming what failed, and the
// temporary file goes unless commit() succeeded.
class AtomicFileWriter {
public:
    // A file that does not exist yet is made with `newFileMode` (less the umask).
    explicit AtomicFileWriter(const boost::filesystem::path& target, std::optional<FileStamp> readStamp = std::nullopt,
                              mode_t newFileMode = 0666);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    // The stamp of what was read, for a target read while it was being written.
    void setReadStamp(const FileStamp& readStamp) { readStamp_ = readStamp; }
    void write(std::string_view bytes);
    // Makes the new bytes durable; the target is still untouched.
    void finish();
    // Raises changed_error when the target no longer holds what was read.
    void checkUnchanged() const;
    // Puts the new bytes in place and returns the stamp of the file as it is now.
    FileStamp commit();

private:
    [[noreturn]] void fail(const char* message, const boost::filesystem::path& about, int error);
    [[noreturn]] void failCreatingTemporary();
    FileStamp renameIntoPlace();
    void renameOver();
    void exchangeIntoPlace();
    void renameWithoutReplacing();
    void discardTemporary();

    boost::filesystem::path reportedPath_;
    boost::filesystem::path target_;
    FileLock lock_;
    std::optional<FileStamp> readStamp_;
    std::optional<struct stat> existing_;
    TemporaryFile temporary_;
    ContentHash hash_;
    std::uint64_t written_ = 0;
    // Made with the temporary file, which outlives it; discardTemporary() stops it first.
    std::optional<BackgroundSync> backgroundSync_;
    bool inPlace_ = false;
    bool finished_ = false;
};

} // namespace model
