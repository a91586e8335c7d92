#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <sys/stat.h>

namespace model {

// Overwrites `target`, which must still be the file `expected` describes, with the first
// `size` bytes of the open file `source`, keeping the file itself: its owner, hard links
// and attributes. A complete copy of the old bytes waits beside it until the new ones are
// synced, so that a crash leaves one or the other whole; a failed write puts the old bytes
// back. Returns the file's status after the write; raises stream_error naming `reported`.
struct stat replaceInPlace(const boost::filesystem::path& target, const struct stat& expected, int source,
                           std::uint64_t size, const boost::filesystem::path& reported);

} // namespace model
