/*
 * Turns stat results and XXH3 64-bit hashes into FileStamps, and tells whether a file on disk
 * still matches a stamp. placeStampOf and fileMatchesStamp call stat themselves and build their
 * stamps through stampOf. fileMatchesStamp takes an equal place, size and time as proof; only when
 * those differ does it read the file's bytes again and hash them.
 */
#include "FileStamp.h"

#include "FileContent.h"

#include <cerrno>

#include <sys/stat.h>
#include <xxhash.h>

namespace model {

bool FileStamp::operator==(const FileStamp& other) const
{
    return present == other.present && device == other.device && inode == other.inode && size == other.size
           && modifiedNs == other.modifiedNs && hash == other.hash;
}

// The XXH3 state is made once for each object and freed in the destructor; copying is deleted in
// the header, so no state is ever freed twice.
ContentHash::ContentHash() : state_(XXH3_createState())
{
    XXH3_64bits_reset(static_cast<XXH3_state_t*>(state_));
}

ContentHash::~ContentHash()
{
    XXH3_freeState(static_cast<XXH3_state_t*>(state_));
}

void ContentHash::add(std::string_view bytes)
{
    XXH3_64bits_update(static_cast<XXH3_state_t*>(state_), bytes.data(), bytes.size());
}

std::uint64_t ContentHash::value() const
{
    return XXH3_64bits_digest(static_cast<const XXH3_state_t*>(state_));
}

std::uint64_t hashBytes(std::string_view bytes)
{
    return XXH3_64bits(bytes.data(), bytes.size());
}

FileStamp stampOf(const struct stat& info, std::uint64_t hash)
{
    FileStamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    // Nanoseconds since the epoch, as 64-bit arithmetic because the seconds are widened before the
    // multiply. For example, 12 s and 500 ns give 12000000500.
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.hash = hash;
    return stamp;
}

FileStamp placeStampOf(const boost::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        FileStamp missing;
        missing.present = false;
        return missing;
    }
    return stampOf(info, 0);
}

bool fileMatchesStamp(const boost::filesystem::path& path, const FileStamp& stamp)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return !stamp.present && errno == ENOENT;
    if (!stamp.present || static_cast<std::uint64_t>(info.st_size) != stamp.size)
        return false;
    // The stamp's own hash is copied in, so only place, size and time decide this quick check.
    if (stampOf(info, stamp.hash) == stamp)
        return true;
    try {
        // The size is the same but the place or time differs: the bytes are read and hashed, and a
        // read that throws counts as a mismatch.
        return readFileContent(path).stamp.hash == stamp.hash;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace model
