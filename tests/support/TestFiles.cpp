/*
 * Helpers for tests on real files. They make a temporary folder that is removed with its contents,
 * read and write whole files as raw bytes, and report where two texts first differ. They also list
 * a folder's names in sorted order and write a POSIX access list straight into a file's extended
 * attribute.
 */
#include "TestFiles.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <sys/xattr.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = boost::filesystem;

namespace testing_support {

TempDir::TempDir()
{
    // unique_path replaces each % with a random hex digit, so concurrent tests get separate
    // folders.
    path_ = fs::temp_directory_path() / fs::unique_path("quillet-test-%%%%-%%%%-%%%%");
    fs::create_directories(path_);
    // Readable by everybody, so a child process that dropped its privileges can reach it.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exe | fs::perms::others_read
                               | fs::perms::others_exe);
}

TempDir::~TempDir()
{
    boost::system::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    // Truncating replaces any earlier content. The flush makes a failed write throw here rather
    // than go unnoticed.
    std::ofstream out(path.string(), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::string firstDifference(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return {};
    // The four-iterator mismatch stops at the shorter text. "abc" against "abd" differs at byte 2,
    // and "ab" against "abc" also at byte 2, where actual's excerpt is empty.
    const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(differ.first - actual.begin());
    return "at byte " + std::to_string(at) + " of " + std::to_string(actual.size()) + " (expected "
           + std::to_string(expected.size()) + "): \"" + actual.substr(at, 40) + "\" instead of \""
           + expected.substr(at, 40) + "\"";
}

std::string folderListing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order of directory_iterator is unspecified, so names are sorted to make listings
    // comparable.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names)
        listing += name + "\n";
    return listing;
}

bool setAccessList(const fs::path& path, const std::vector<AccessEntry>& entries)
{
    // The value is the version number 2 followed by each entry as tag, permissions and id, in the
    // machine's byte order. This is the layout of the system.posix_acl_access attribute.
    const std::uint32_t version = 2;
    std::string value(reinterpret_cast<const char*>(&version), sizeof version);
    for (const AccessEntry& entry : entries) {
        value.append(reinterpret_cast<const char*>(&entry.tag), sizeof entry.tag);
        value.append(reinterpret_cast<const char*>(&entry.permissions), sizeof entry.permissions);
        value.append(reinterpret_cast<const char*>(&entry.id), sizeof entry.id);
    }
    // Flags 0 create the attribute or replace an existing one.
    return ::setxattr(path.c_str(), "system.posix_acl_access", value.data(), value.size(), 0) == 0;
}

} // namespace testing_support
