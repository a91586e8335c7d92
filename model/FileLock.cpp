#include "FileLock.h"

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

namespace {

constexpr const char* LockTag = "lock";
constexpr auto PollInterval = std::chrono::milliseconds(20);
constexpr auto WaitingNotice = std::chrono::seconds(1);

std::mutex heldMutex;
std::set<std::pair<dev_t, ino_t>> heldLocks; // the lock files this process holds
LockWait processWait;

// What the lock guards: the code file, or its folder while the file does not exist. Other
// kinds of file are not locked (reading them reports the problem).
bool guardedStatus(const fs::path& target, struct stat& info)
{
    if (::stat(target.c_str(), &info) == 0)
        return S_ISREG(info.st_mode);
    return errno == ENOENT && ::stat(folderOf(target).c_str(), &info) == 0;
}

// A lock file is trusted when it is a plain file of one name, its owner may write what it
// guards, and nobody but those writers may open it. One of ours that lost its mode is set
// right.
bool trusted(int fd, const struct stat& lock, const struct stat& guarded)
{
    if (!S_ISREG(lock.st_mode) || lock.st_nlink != 1 || !userMayWrite(lock.st_uid, guarded))
        return false;
    const mode_t allowed = modeForWritersOf(guarded);
    if ((lock.st_mode & 07777 & ~allowed) == 0)
        return true;
    return lock.st_uid == ::geteuid() && ::fchmod(fd, allowed) == 0;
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
    struct stat named {};
    if (::lstat(lockPath_.c_str(), &named) == 0 && named.st_dev == device_ && named.st_ino == inode_)
        ::unlink(lockPath_.c_str());
    const std::lock_guard<std::mutex> guard(heldMutex);
    heldLocks.erase({device_, inode_});
}

// Opens (or makes) the lock file. False when there is no lock to take; held_ is set when
// this process holds it already, further up.
bool FileLock::openLockFile(const fs::path& target, bool replacedPlanted)
{
    struct stat guarded {};
    if (!guardedStatus(target, guarded) || !userMayWrite(::geteuid(), guarded))
        return false;
    mode_t mode = modeForWritersOf(guarded);
    bool created = false;
    bool vanished = false; // released and removed between the two opens
    do {
        fd_ = FileDescriptor(::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        created = fd_.valid();
        if (created || errno != EEXIST)
            break;
        fd_ = FileDescriptor(::open(lockPath_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        vanished = !fd_.valid() && errno == ENOENT;
    } while (vanished);
    struct stat lock {};
    const bool opened = fd_.valid() && ::fstat(fd_.get(), &lock) == 0;
    if (!created && !(opened && trusted(fd_.get(), lock, guarded))) {
        // Not ours to honour (planted by a user who may not write the file, or one we may
        // not open): ours replaces it where we may remove it, and it is ignored elsewhere.
        fd_.reset();
        return !replacedPlanted && ::unlink(lockPath_.c_str()) == 0 && openLockFile(target, true);
    }
    if (!opened)
        return false;
    if (created) {
        // Those who may write the code file may hold its lock, whoever made it.
        if (::fchown(fd_.get(), static_cast<uid_t>(-1), guarded.st_gid) != 0)
            mode &= ~(S_IRGRP | S_IWGRP);
        ::fchmod(fd_.get(), mode);
    }
    device_ = lock.st_dev;
    inode_ = lock.st_ino;
    const std::lock_guard<std::mutex> guard(heldMutex);
    held_ = heldLocks.count({device_, inode_}) > 0;
    return true;
}

// Takes the open lock file if it is free and still the one of that name.
bool FileLock::takeIfStillNamed()
{
    if (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    struct stat named {};
    if (::lstat(lockPath_.c_str(), &named) != 0 || named.st_dev != device_ || named.st_ino != inode_)
        return false;
    const std::lock_guard<std::mutex> guard(heldMutex);
    heldLocks.insert({device_, inode_});
    held_ = owner_ = true;
    return true;
}

} // namespace model
