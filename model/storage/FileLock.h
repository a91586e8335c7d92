#pragma once

#include "PosixFile.h"

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace model {

extern const char* const LockBusyMessage;
extern const char* const LockWaitingMessage;

// How long a lock may be waited for, and what the waiting program says meanwhile.
struct LockWait {
    std::chrono::milliseconds limit{std::chrono::seconds(30)};
    // Called once, when the lock has been busy for about a second, and then once when that
    // wait ends, however it ends.
    std::function<void(const boost::filesystem::path& file)> onWaiting;
    std::function<void()> onWaitEnded;
    // Asked while waiting; true gives up as if the limit had run out.
    std::function<bool()> cancelled;
};

// The wait every lock of this process uses (a program sets it once, at start).
void setLockWait(LockWait wait);
const LockWait& lockWait();

// The lock beside a code file that cooperating programs hold from reading the file to
// writing it back, so that they take turns instead of losing each other's work. It lives
// in a file of its own (".NAME.quillet-lock", removed again when released), which only
// those who may write the code file can open (by its mode, or by the writers' entries of
// the file's access list), and which gets its name only once it has those rights: a user
// who may only read the file, or only add names to its folder, can make nobody wait. A
// lock file planted by such a user is replaced where we may remove it; where we may not,
// the writers lock the code file itself (a write lock on its bytes, which needs the file
// open for writing; only then can a reader's lock on it make them wait). A folder where
// no lock file can be made locks nothing: the writer's check of what it read then stands
// alone. A missing code file is locked too, so that two creators take turns; in a folder
// everybody may write, only our own lock counts for it. A lock file seen released as it
// was opened is looked at again, and nothing is removed that was not seen again by name as
// the same file. Locking a file this process already holds succeeds at once. Raises
// lock_error when the wait runs out.
class FileLock {
public:
    explicit FileLock(const boost::filesystem::path& path);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    bool locked() const { return held_; }

    struct Guarded;

private:
    enum class Opening { Opened, Retry, Planted, NoLock };
    enum class Publishing { Published, Exists, Failed };

    bool openLockFile(const boost::filesystem::path& target);
    Opening openNamedLock(const boost::filesystem::path& target, const Guarded& guarded);
    Publishing publishNewLock(const boost::filesystem::path& target, const Guarded& guarded);
    Opening remember(const struct stat& lock);
    struct stat heldFile() const; // the device and inode of the open lock file
    bool openCodeFileInstead();
    bool codeFileLockedByAnother() const;
    bool removePlanted();
    bool takeIfStillNamed();

    boost::filesystem::path codeFile_;
    boost::filesystem::path lockPath_;
    struct stat planted_ {}; // the file at the lock's name that is not a lock to honour
    FileDescriptor fd_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool held_ = false;
    bool owner_ = false;
    bool onCodeFile_ = false; // the code file is locked itself, its lock's name being taken
};

} // namespace model
