#pragma once

#include <boost/filesystem/path.hpp>

struct stat;

namespace model {

// Gives the open file `fd` what `source` (described by `info`) has besides its bytes: owner
// and group, extended attributes (where POSIX ACLs live) and permission bits, in the order
// that keeps each one. False when any of them could not be set.
bool copyFileAttributes(const boost::filesystem::path& source, const struct stat& info, int fd);

} // namespace model
