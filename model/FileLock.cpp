#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace model {

FileLock::FileLock(const boost::filesystem::path& path)
{
    for (;;) {
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)
            || ::flock(fd.get(), LOCK_EX) != 0)
            return;
        // The one we waited for may have been replaced by a rename meanwhile.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            fd_ = std::move(fd);
            return;
        }
    }
}

} // namespace model
