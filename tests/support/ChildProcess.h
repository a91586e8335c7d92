#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

namespace testing_support {

// Starts `body` in a forked child, which exits with what it returns.
pid_t startChild(const std::function<int()>& body);
// Waits for a child: its exit status, or 128 + the signal that ended it.
int waitForChild(pid_t child);
// Both at once.
int runInChild(const std::function<int()>& body);

// For use inside a child: become the unprivileged user "nobody", so that file
// permissions apply (tests run as root, which ignores them). False when that failed.
bool dropPrivileges();
// The same for any user id, group id and further groups.
bool becomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {});

// For use inside a child: make every write past `bytes` of a file fail with EFBIG,
// as on a full disk, instead of killing the process.
void limitFileSize(unsigned long bytes);

} // namespace testing_support
