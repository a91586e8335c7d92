#pragma once

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace model {

// A reason of our own beside the system's error numbers: the path names something other
// than a file or folder (a pipe, a device).
constexpr int NotARegularFile = -1;

// Why something that is no file cannot be opened as one: a folder, or another thing.
inline int notAFileReason(const struct stat& info)
{
    return S_ISDIR(info.st_mode) ? EISDIR : NotARegularFile;
}

// Why a call failed, in the user's language: our words for the reasons users meet (a
// missing file, no permission, a full disk …), the C library's for the rest; empty for 0.
std::string systemReason(int error);

// Why a call on `path` failed: as systemReason, except that a path whose folder is
// missing names that folder, which is what the user has to make or correct.
std::string systemReasonAbout(int error, const std::string& path);

// The message with the reason after it, "MESSAGE（REASON）" in the user's language; the
// message alone without a reason.
std::string withReason(const std::string& message, const std::string& reason);

} // namespace model
