/*
 * Decides whether the process's effective ids may save a file where its links lead, checking the
 * folder before the file.
 */
#include "WriteAccess.h"

#include "LinkResolution.h"

#include <fcntl.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace model {

namespace {

bool mayWrite(const fs::path& path, int mode)
{
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

} // namespace

WriteBlock writeBlockOf(const fs::path& file)
{
    fs::path target;
    try {
        // When resolving links throws, the path as given is checked.
        target = resolveLinksForWriting(file);
    } catch (const std::exception&) {
        target = file;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // New names in the folder need write and search permission.
    if (!mayWrite(folder, W_OK | X_OK))
        return WriteBlock::Folder;
    // A missing file blocks nothing.
    if (::faccessat(AT_FDCWD, target.c_str(), F_OK, AT_EACCESS) == 0 && !mayWrite(target, W_OK))
        return WriteBlock::File;
    return WriteBlock::None;
}

} // namespace model
