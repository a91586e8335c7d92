#pragma once

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// A child process that takes the lock of a code file as a given user (with `groups` as its
// further groups), says whether it got it, and holds it for `held` (or until the object
// goes).
class LockHolder {
public:
    LockHolder(const boost::filesystem::path& file, uid_t uid, std::chrono::milliseconds held = std::chrono::seconds(4),
               const std::vector<gid_t>& groups = {});
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder();

    bool held() const { return held_ == 'y'; }

private:
    pid_t child_ = -1;
    char held_ = '?';
};

} // namespace testing_support
