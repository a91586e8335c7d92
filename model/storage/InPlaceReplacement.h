#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <sys/stat.h>

namespace model {

// Overwrites `target`, which must still be the file `expected` describes, with the first
// `size` bytes (hashing to `hash`) of the open file `source`, keeping the file itself: its
// owner, hard links and attributes. A complete backup of the old bytes, ending in a record
// of both, is made first (see InPlaceBackup.h), so that after a crash the next reader finds
// one or the other whole; a failed write puts the old bytes back. `beforeFirstByte` runs
// once the backup stands, right before the file is changed, and may refuse by raising.
// Returns the file's status after the write; raises stream_error naming `reported`.
struct stat replaceInPlace(const boost::filesystem::path& target, const struct stat& expected, int source,
                           std::uint64_t size, std::uint64_t hash, const boost::filesystem::path& reported,
                           const std::function<void()>& beforeFirstByte);

} // namespace model
