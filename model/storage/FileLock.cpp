#include "FileLock.h"

#include "AccessList.h"
#include "Exceptions.h"
#include "LinkResolution.h"
#include "TemporaryFile.h"
#include "Utf.h"
#include "WriterTrust.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = boost::filesystem;

namespace model {

const char* const LockBusyMessage = N_("他のプログラムがファイルを使用しているため、ロックできませんでした。");
const char* const LockWaitingMessage = N_("他のプログラムがファイルを使用しています。終わるのを待っています…");

// What the lock guards: the code file, or its folder while the file does not exist, with
// its access list. Other kinds of file are not locked (reading them reports the problem).
struct FileLock::Guarded {
    boost::filesystem::path path;
    struct stat info {};
    AccessList acl;
    // A missing file in a folder that everybody may write: nobody's lock but our own counts
    // there, or anyone could hold it.
    bool sharedFolder = false;
};

namespace {

constexpr const char* LockTag = "lock";
constexpr auto PollInterval = std::chrono::milliseconds(20);
constexpr auto WaitingNotice = std::chrono::seconds(1);

std::mutex heldMutex;
std::set<std::pair<dev_t, ino_t>> heldLocks; // the lock files this process holds
LockWait processWait;

constexpr int OpenAttempts = 8;

bool guardedStatus(const fs::path& target, FileLock::Guarded& guarded)
{
    if (::stat(target.c_str(), &guarded.info) == 0) {
        guarded.path = target;
        guarded.acl = AccessList::of(target);
        return S_ISREG(guarded.info.st_mode);
    }
    guarded.path = folderOf(target);
    if (errno != ENOENT || ::stat(guarded.path.c_str(), &guarded.info) != 0)
        return false;
    guarded.sharedFolder = (guarded.info.st_mode & S_IWOTH) != 0;
    guarded.acl = AccessList::of(guarded.path);
    return true;
}

// Whether this process may write what the lock guards, as the kernel decides it from the
// process's own groups: the account database may list others, or none (a group given by
// `sg` or a service manager, a user it does not know).
bool processMayWrite(const FileLock::Guarded& guarded)
{
    return ::faccessat(AT_FDCWD, guarded.path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A lock of `type` on all bytes of a file, past its end too.
struct flock allBytes(short type)
{
    struct flock bytes {};
    bytes.l_type = type;
    bytes.l_whence = SEEK_SET;
    return bytes;
}

mode_t lockModeFor(const FileLock::Guarded& guarded)
{
    return guarded.sharedFolder ? S_IRUSR | S_IWUSR : modeForWritersOf(guarded.info);
}

// A lock file is trusted when it is a plain file of one name, its owner may write what it
// guards, and nobody but those writers may open it. A lock of this process's own user
// passes the owner's test, as only a process that may write looks at locks; another
// user's is judged by the account database, the only word on another process's groups.
// One of ours that lost its mode is set right.
bool trusted(int fd, const struct stat& lock, const FileLock::Guarded& guarded)
{
    if (!S_ISREG(lock.st_mode) || lock.st_nlink != 1)
        return false;
    const bool ownUser = lock.st_uid == ::geteuid();
    if (!ownUser && (guarded.sharedFolder || !userMayWrite(lock.st_uid, guarded.info, guarded.acl)))
        return false;
    const mode_t allowed = lockModeFor(guarded);
    if ((lock.st_mode & 07777 & ~allowed) == 0)
        return true;
    return ownUser && ::fchmod(fd, allowed) == 0;
}

// Lets exactly the writers of what the lock guards open the new lock file `fd`: the
// file's group and mode, or its access list with only the writers' entries left.
void giveLockAttributes(int fd, const FileLock::Guarded& guarded)
{
    const bool ownGroup = guarded.sharedFolder || ::fchown(fd, static_cast<uid_t>(-1), guarded.info.st_gid) != 0;
    const bool ownerWrites = (guarded.info.st_mode & S_IWUSR) != 0;
    if (!guarded.sharedFolder && guarded.acl.present()
        && AccessList::set(fd, guarded.acl.writersOnly(guarded.info.st_uid, ownerWrites, guarded.info.st_gid)))
        return;
    AccessList::remove(fd);
    const mode_t mode = lockModeFor(guarded);
    ::fchmod(fd, ownGroup ? mode & ~(S_IRGRP | S_IWGRP) : mode);
}

} // namespace

void setLockWait(LockWait wait)
{
    processWait = std::move(wait);
}

const LockWait& lockWait()
{
    return processWait;
}

FileLock::FileLock(const fs::path& path)
{
    fs::path target;
    try {
        target = resolveLinksForWriting(path);
    } catch (const stream_error&) {
        return; // the read or the write reports the link
    }
    codeFile_ = target;
    lockPath_ = fixedNameBeside(target, LockTag);
    const LockWait& wait = lockWait();
    const auto start = std::chrono::steady_clock::now();
    bool noticed = false;
    const auto endNotice = [&] {
        if (noticed && wait.onWaitEnded)
            wait.onWaitEnded();
    };
    while (openLockFile(target) && !held_ && !takeIfStillNamed()) {
        // Busy, or released and removed as we took it: wait, then open the next one.
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= wait.limit || (wait.cancelled && wait.cancelled())) {
            endNotice();
            throw lock_error(translated(LockBusyMessage), pathToUtf16(path));
        }
        if (!noticed && waited >= WaitingNotice && wait.onWaiting) {
            wait.onWaiting(path);
            noticed = true;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    endNotice();
}

FileLock::~FileLock()
{
    if (!owner_)
        return;
    if (!onCodeFile_ && pathNamesFile(lockPath_, heldFile()))
        ::unlink(lockPath_.c_str());
    const std::lock_guard<std::mutex> guard(heldMutex);
    heldLocks.erase({device_, inode_});
}

// Opens the lock file, making it where there is none. False when there is no lock to take;
// held_ is set when this process holds it already, further up. A lock file that is gone
// or released as we open it is retried; one planted by a user who may not write the file
// (or one we may not open) is replaced where we may remove it; elsewhere the code file
// itself is opened to be locked instead.
bool FileLock::openLockFile(const fs::path& target)
{
    onCodeFile_ = false;
    Guarded guarded;
    if (!guardedStatus(target, guarded) || !processMayWrite(guarded))
        return false;
    bool replacedPlanted = false;
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        const Opening opening = openNamedLock(target, guarded);
        if (opening == Opening::Opened)
            return true;
        if (opening == Opening::NoLock)
            return false;
        if (opening == Opening::Planted) {
            if (replacedPlanted || !removePlanted())
                return openCodeFileInstead();
            replacedPlanted = true;
        }
    }
    fd_.reset(); // released again and again: wait as if busy
    return true;
}

// Opens the lock file that stands, or makes one where there is none.
FileLock::Opening FileLock::openNamedLock(const fs::path& target, const Guarded& guarded)
{
    if (::lstat(lockPath_.c_str(), &planted_) != 0) {
        if (errno != ENOENT)
            return Opening::NoLock;
        const Publishing publishing = publishNewLock(target, guarded);
        if (publishing == Publishing::Failed)
            return Opening::NoLock;
        return publishing == Publishing::Published ? Opening::Opened : Opening::Retry;
    }
    fd_ = FileDescriptor(::open(lockPath_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd_.valid())
        return errno == ENOENT ? Opening::Retry : Opening::Planted;
    struct stat lock {};
    if (::fstat(fd_.get(), &lock) != 0)
        return Opening::NoLock;
    if (lock.st_nlink == 0)
        return Opening::Retry; // released and removed as we opened it
    planted_ = lock;
    if (!trusted(fd_.get(), lock, guarded))
        return Opening::Planted;
    return remember(lock);
}

// Makes a lock file that has its attributes before it has its name, so that nobody ever
// sees one half made, and gives it the name unless a lock file stands there.
FileLock::Publishing FileLock::publishNewLock(const fs::path& target, const Guarded& guarded)
{
    // A temporary of the code file's, so that a save sweeps it away when we are killed.
    TemporaryFile made = createTemporaryBeside(target, ".tmp", S_IRUSR | S_IWUSR);
    if (!made.fd.valid())
        return Publishing::Failed;
    giveLockAttributes(made.fd.get(), guarded);
    if (::renameat2(AT_FDCWD, made.path.c_str(), AT_FDCWD, lockPath_.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        ::unlink(made.path.c_str());
        return error == EEXIST ? Publishing::Exists : Publishing::Failed;
    }
    struct stat lock {};
    if (::fstat(made.fd.get(), &lock) != 0)
        return Publishing::Failed;
    fd_ = std::move(made.fd);
    remember(lock);
    return Publishing::Published;
}

FileLock::Opening FileLock::remember(const struct stat& lock)
{
    device_ = lock.st_dev;
    inode_ = lock.st_ino;
    const std::lock_guard<std::mutex> guard(heldMutex);
    held_ = heldLocks.count({device_, inode_}) > 0;
    return Opening::Opened;
}

struct stat FileLock::heldFile() const
{
    struct stat held {};
    held.st_dev = device_;
    held.st_ino = inode_;
    return held;
}

// Where something we may not remove stands at the lock's name (in a folder where others
// may add names, such as /tmp), the writers lock the code file itself instead: a write lock
// on its bytes, which only those who may open it for writing can hold. Nothing is locked
// for a file that does not exist yet.
bool FileLock::openCodeFileInstead()
{
    fd_ = FileDescriptor(::open(codeFile_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat file {};
    if (!fd_.valid() || ::fstat(fd_.get(), &file) != 0 || !S_ISREG(file.st_mode))
        return false;
    onCodeFile_ = true;
    remember(file);
    return true;
}

// Whether another writer holds the code file itself (see openCodeFileInstead). Asked as
// for a read lock, which only a write lock refuses, so that a reader's lock counts for
// nothing.
bool FileLock::codeFileLockedByAnother() const
{
    const FileDescriptor file(::open(codeFile_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0)
        return false;
    {
        const std::lock_guard<std::mutex> guard(heldMutex);
        if (heldLocks.count({info.st_dev, info.st_ino}) > 0)
            return false; // this process holds it, further up
    }
    struct flock bytes = allBytes(F_RDLCK);
    return ::fcntl(file.get(), F_OFD_GETLK, &bytes) == 0 && bytes.l_type != F_UNLCK;
}

// Removes the planted lock file, once it is seen again by name as the same file.
bool FileLock::removePlanted()
{
    fd_.reset();
    return pathNamesFile(lockPath_, planted_) && ::unlink(lockPath_.c_str()) == 0;
}

// Takes the open lock file if it is free, still the one of that name and no writer holds
// the code file itself; or takes the code file, while the plant that moved the lock there
// still stands.
bool FileLock::takeIfStillNamed()
{
    if (onCodeFile_) {
        // Taken only while the planted file still keeps the lock file away: once it is gone,
        // a writer may hold the lock file, and this one goes back to that. The lock goes
        // with the last descriptor of this opening of the file.
        const struct flock bytes = allBytes(F_WRLCK);
        if (::fcntl(fd_.get(), F_OFD_SETLK, &bytes) != 0 || !pathNamesFile(codeFile_, heldFile())
            || !pathNamesFile(lockPath_, planted_))
            return false;
    } else if (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0 || !pathNamesFile(lockPath_, heldFile())
               || codeFileLockedByAnother()) {
        return false;
    }
    const std::lock_guard<std::mutex> guard(heldMutex);
    heldLocks.insert({device_, inode_});
    held_ = owner_ = true;
    return true;
}

} // namespace model
