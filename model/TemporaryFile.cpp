/*
 * Names and creates files that sit in the target's folder. Each name is a dot, the target's name
 * cut to fit the folder's name limit, and a marker. createTemporaryBeside adds eight random hex
 * digits and a suffix, creates the file exclusively and holds an exclusive flock on it.
 * removeStaleTemporaries deletes ".tmp" files with the same prefix whose lock it can take, so a
 * file another save still holds is skipped. fixedNameBeside gives the single name for a tag.
 */
#include "TemporaryFile.h"

#include "Utf.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace model {

namespace {

constexpr int MaxNameAttempts = 100;
constexpr long FallbackNameLimit = 255;
constexpr const char* Marker = ".quillet-";
constexpr std::size_t SaltDigits = 8;
constexpr const char* StaleSuffix = ".tmp";

// "." + the target's name + the marker, the name cut (on a character boundary) so that
// `reserved` more bytes still fit the folder's name limit.
std::string markedName(const fs::path& target, std::size_t reserved)
{
    // Example: with a 255-byte limit, a 4-byte suffix and 8 salt digits, fixed is 1 + 9 + 12 = 22
    // bytes, so the target's name is cut to at most 233 bytes.
    long limit = ::pathconf(folderOf(target).c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = FallbackNameLimit;
    const std::size_t fixed = 1 + std::char_traits<char>::length(Marker) + reserved;
    std::string name = target.filename().string();
    // Room falls to 0 when the fixed parts alone reach the limit, leaving just the dot and the
    // marker.
    const std::size_t room = static_cast<std::size_t>(limit) > fixed ? static_cast<std::size_t>(limit) - fixed : 0;
    name.resize(utf8Boundary(name, room));
    return "." + name + Marker;
}

// The part of a temporary file's name before its salt.
std::string namePrefix(const fs::path& target, std::size_t suffixLength)
{
    return markedName(target, SaltDigits + suffixLength);
}

bool sameFile(int fd, const fs::path& path)
{
    struct stat opened {};
    struct stat named {};
    // lstat looks at what the name leads to now without following a link, so a file swapped in
    // under the name does not compare equal.
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

} // namespace

fs::path folderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool syncFolderOf(const fs::path& file)
{
    const FileDescriptor folder(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.valid() && ::fsync(folder.get()) == 0;
}

fs::path fixedNameBeside(const fs::path& target, const char* tag)
{
    return folderOf(target) / (markedName(target, std::char_traits<char>::length(tag)) + tag);
}

TemporaryFile createTemporaryBeside(const fs::path& target, const char* suffix, mode_t mode)
{
    const std::string prefix = namePrefix(target, std::char_traits<char>::length(suffix));
    std::random_device random;
    TemporaryFile file;
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        char salt[SaltDigits + 1];
        std::snprintf(salt, sizeof salt, "%08x", static_cast<unsigned>(random()));
        file.path = folderOf(target) / (prefix + salt + suffix);
        // O_EXCL makes creation fail rather than reuse a name. EEXIST retries with a new salt; any
        // other error stops the loop and leaves errno in `error`.
        file.fd = FileDescriptor(::open(file.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file.fd.valid()) {
            file.error = errno;
            if (file.error == EEXIST)
                continue;
            break;
        }
        // A sweep by another save may have taken the file between its creation and our
        // lock; then the name no longer leads to it and we start over.
        if (::flock(file.fd.get(), LOCK_EX) == 0 && sameFile(file.fd.get(), file.path))
            return file;
        file.fd.reset();
    }
    // After a hundred failed attempts or an error, the path is cleared and the descriptor is not
    // valid.
    file.path.clear();
    return file;
}

void removeStaleTemporaries(const fs::path& target)
{
    const std::string prefix = namePrefix(target, std::char_traits<char>::length(StaleSuffix));
    boost::system::error_code error;
    for (fs::directory_iterator entry(folderOf(target), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Only a name of exactly the prefix, 8 digits and ".tmp" matches, so a fixed backup name
        // and files with other suffixes are left alone.
        if (!boost::starts_with(name, prefix) || !boost::ends_with(name, StaleSuffix)
            || name.size() != prefix.size() + SaltDigits + std::char_traits<char>::length(StaleSuffix))
            continue;
        const FileDescriptor fd(::open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // LOCK_NB skips a file whose creator still holds its lock; sameFile ensures the name still
        // leads to the file that was locked before it is unlinked.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && sameFile(fd.get(), entry->path()))
            ::unlink(entry->path().c_str());
    }
}

} // namespace model
