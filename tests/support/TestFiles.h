#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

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

// The file names in a folder, sorted, one per line.
std::string folderListing(const boost::filesystem::path& folder);

} // namespace testing_support
