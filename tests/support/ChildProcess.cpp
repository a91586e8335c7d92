/*
 * Runs a test body in a forked child and turns how the child ended into a single int. Inside the
 * child, it can switch to another user or cap the size of files written, so permission and
 * full-disk cases run without changing the test process. becomeUser, dropPrivileges and
 * limitFileSize are meant to be called within a body given to startChild.
 */
#include "ChildProcess.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

namespace testing_support {

namespace {
constexpr uid_t NobodyId = 65534;
constexpr int ChildCrashed = 125;
} // namespace

pid_t startChild(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A body that throws leaves status at 125; the exception is swallowed in the child.
        int status = ChildCrashed;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    return pid;
}

int waitForChild(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by SIGKILL (9), for example, reports 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runInChild(const std::function<int()>& body)
{
    return waitForChild(startChild(body));
}

bool dropPrivileges()
{
    // A process not running as root is already subject to permissions, so it counts as success
    // without changing anything.
    return ::getuid() != 0 || becomeUser(NobodyId, NobodyId);
}

bool becomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups)
{
    // The groups and group id must change before the user id, because after root is given up the
    // process can no longer change its groups.
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(gid, gid, gid) == 0
           && ::setresuid(uid, uid, uid) == 0;
}

void limitFileSize(unsigned long bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    limit.rlim_cur = bytes;
    limit.rlim_max = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace testing_support
