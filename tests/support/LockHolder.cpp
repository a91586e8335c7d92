/*
 * Runs a child that tries a code file's lock and sends one byte over a pipe saying whether it got
 * it, then sleeps while holding it. The destructor kills and reaps the child.
 */
#include "LockHolder.h"

#include "ChildProcess.h"

#include "FileLock.h"

#include <csignal>
#include <thread>
#include <unistd.h>

namespace testing_support {

LockHolder::LockHolder(const boost::filesystem::path& file, uid_t uid, std::chrono::milliseconds held,
                       const std::vector<gid_t>& groups)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return;
    // Capturing by reference works because the forked child has its own copy of this frame.
    child_ = startChild([&] {
        ::close(ends[0]);
        // A uid of 0 keeps the test's own rights. Otherwise the uid also serves as the group id.
        if (uid != 0 && !becomeUser(uid, uid, groups))
            return 2;
        const model::FileLock lock(file);
        const char answer = lock.locked() ? 'y' : 'n';
        if (::write(ends[1], &answer, 1) != 1)
            return 3;
        std::this_thread::sleep_for(held);
        return 0;
    });
    ::close(ends[1]);
    // This read blocks until the child has tried the lock, so held() is settled once construction
    // returns.
    if (::read(ends[0], &held_, 1) != 1)
        held_ = '?';
    ::close(ends[0]);
}

LockHolder::~LockHolder()
{
    ::kill(child_, SIGKILL);
    waitForChild(child_);
}

} // namespace testing_support
