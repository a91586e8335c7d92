#pragma once

#include <functional>

namespace testing_support {

// Runs `body` in a forked child and returns its exit status (or 128 + signal).
int runInChild(const std::function<int()>& body);

// For use inside a child: become the unprivileged user "nobody", so that file
// permissions apply (tests run as root, which ignores them). False when that failed.
bool dropPrivileges();

// For use inside a child: make every write past `bytes` of a file fail with EFBIG,
// as on a full disk, instead of killing the process.
void limitFileSize(unsigned long bytes);

} // namespace testing_support
