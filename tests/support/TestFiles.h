#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const boost::filesystem::path& path() const { return path_; }
    boost::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    boost::filesystem::path path_;
};

std::string readBytes(const boost::filesystem::path& path);
void writeBytes(const boost::filesystem::path& path, const std::string& bytes);

// Where two large texts first differ, with a few bytes of each from there; empty when
// they are equal. Comparing megabytes with EXPECT_EQ would make Google Test diff them line
// by line on failure, which takes gigabytes.
std::string firstDifference(const std::string& actual, const std::string& expected);

// The file names in a folder, sorted, one per line.
std::string folderListing(const boost::filesystem::path& folder);

// One entry of a POSIX access list: its tag (model::AccessList::Tag), permissions (4 read,
// 2 write) and the user or group it names.
struct AccessEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id = ~0u;
};

// Gives `path` the access list `entries` (ordered as the kernel wants them); false when the
// file system refused it.
bool setAccessList(const boost::filesystem::path& path, const std::vector<AccessEntry>& entries);

} // namespace testing_support
