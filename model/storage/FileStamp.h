#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string_view>

struct stat;

namespace model {

// What a file held when it was read: where it lived, its size and time, and a hash of its
// bytes. A later write compares it with the file on disk to see whether someone else
// changed the file meanwhile.
struct FileStamp {
    // False for a file that did not exist: it stays unchanged while nobody creates it.
    bool present = true;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t hash = 0;

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// A running hash of bytes handed over in pieces.
class ContentHash {
public:
    ContentHash();
    ContentHash(const ContentHash&) = delete;
    ContentHash& operator=(const ContentHash&) = delete;
    ~ContentHash();

    void add(std::string_view bytes);
    std::uint64_t value() const;

private:
    void* state_;
};

std::uint64_t hashBytes(std::string_view bytes);

FileStamp stampOf(const struct stat& info, std::uint64_t hash);

// The file at `path` as it stands now, by its place, size and time (no hash of its
// bytes): enough to tell a later change. A missing file is not present.
FileStamp placeStampOf(const boost::filesystem::path& path);

// True while the file at `path` still holds the bytes `stamp` describes: its place, size
// and time are unchanged, or (rewritten by someone) its bytes hash the same.
bool fileMatchesStamp(const boost::filesystem::path& path, const FileStamp& stamp);

} // namespace model
