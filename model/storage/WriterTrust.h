#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace model {

class AccessList;

// Whether the user `uid` may write what `info` describes, as the kernel decides it: by the
// permission bits and, where the file has one, its access list `acl` (root always may).
// Files beside a code file that steer its writes (its lock) are trusted only when their
// owner may write the code file itself, so that a user who may only read it, or only add
// names to its folder, steers nothing.
bool userMayWrite(uid_t uid, const struct stat& info, const AccessList& acl);

// The permission bits that let exactly the writers of `info` read and write a file.
mode_t modeForWritersOf(const struct stat& info);

} // namespace model
