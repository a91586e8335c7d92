#pragma once

#include "PosixFile.h"

#include <boost/filesystem/path.hpp>

namespace model {

// An advisory lock on a file, held from reading it to writing it back, so that
// cooperating programs that change the same file take turns instead of losing each
// other's work. It follows the file across a save that renames a new file into place:
// whoever waited on the old one locks the new one. A missing file or one that is not a
// regular file is not locked (reading it will report the problem).
class FileLock {
public:
    explicit FileLock(const boost::filesystem::path& path);

    bool locked() const { return fd_.valid(); }

private:
    FileDescriptor fd_;
};

} // namespace model
