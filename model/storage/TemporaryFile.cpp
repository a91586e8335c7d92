/*
 * Names, creates, renames, finds and sweeps the hidden files that a save keeps in the target's own
 * folder. Every name comes from markedName, built from the target's file name and cut to the
 * folder's name limit; salted names add eight hex digits from a random device and then a suffix.
 * Creation and the sweep agree through flock: createTemporaryBeside returns each file with an
 * exclusive lock held, and removeStaleTemporaries unlinks only files whose lock it can take at
 * once and that their name still leads to.
 */
#include "TemporaryFile.h"

#include "FileStamp.h"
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

// Bounds the salted names tried before giving up, both when creating and when renaming.
constexpr int MaxNameAttempts = 100;
constexpr long FallbackNameLimit = 255;
constexpr const char* Marker = ".quillet-";
constexpr std::size_t SaltDigits = 8;
constexpr const char* StaleSuffix = ".tmp";
constexpr std::size_t HashDigits = 8;

// "." + the target's name + the marker, the name cut (on a character boundary) so that
// `reserved` more bytes still fit the folder's name limit. A cut name ends in a hash of
// the whole one, so that two names that agree up to the cut stay apart.
std::string markedName(const fs::path& target, std::size_t reserved)
{
    long limit = ::pathconf(folderOf(target).c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = FallbackNameLimit;
    const std::size_t fixed = 1 + std::char_traits<char>::length(Marker) + reserved;
    std::string name = target.filename().string();
    const std::size_t room = static_cast<std::size_t>(limit) > fixed ? static_cast<std::size_t>(limit) - fixed : 0;
    if (name.size() <= room)
        return "." + name + Marker;
    char hash[HashDigits + 2];
    // The hash is taken of the whole name before the cut; "~" and eight hex digits fill HashDigits
    // + 1 characters, and the buffer keeps one more for the terminating zero.
    std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(hashBytes(name)));
    // Worked example with limit 255 and reserved 12 (eight salt digits and ".tmp"): fixed is 1 + 9
    // + 12 = 22, so room is 233, and a 300-byte name is cut to at most 224 bytes, so the result
    // stays within 1 + 224 + 9 + 9 + 12 = 255.
    name.resize(utf8Boundary(name, room > HashDigits + 1 ? room - HashDigits - 1 : 0));
    return "." + name + hash + Marker;
}

// The part of a temporary file's name before its salt.
std::string namePrefix(const fs::path& target, std::size_t suffixLength)
{
    return markedName(target, SaltDigits + suffixLength);
}

// True when the open descriptor and the path, a link there not followed, lead to one device and
// inode.
bool sameFile(int fd, const fs::path& path)
{
    struct stat opened {};
    return ::fstat(fd, &opened) == 0 && pathNamesFile(path, opened);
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

fs::path saltedNameBeside(const fs::path& target, const char* suffix)
{
    // One random device serves every call; each salt is eight hex digits of one draw.
    static std::random_device random;
    char salt[SaltDigits + 1];
    std::snprintf(salt, sizeof salt, "%08x", static_cast<unsigned>(random()));
    return folderOf(target) / (namePrefix(target, std::char_traits<char>::length(suffix)) + salt + suffix);
}

TemporaryFile createTemporaryBeside(const fs::path& target, const char* suffix, mode_t mode)
{
    TemporaryFile file;
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        file.path = saltedNameBeside(target, suffix);
        // O_EXCL makes an existing name fail with EEXIST instead of opening another save's file,
        // and O_NOFOLLOW keeps a link under that name from being followed.
        file.fd = FileDescriptor(::open(file.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file.fd.valid()) {
            file.error = errno;
            // A taken name is retried with a new salt; any other error ends the attempts and stays
            // in `error`.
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
    // On failure the result has an empty path and an invalid descriptor.
    file.path.clear();
    return file;
}

bool renameToFreshName(const fs::path& from, const fs::path& target, const char* suffix, fs::path& renamed)
{
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        renamed = saltedNameBeside(target, suffix);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, renamed.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // EINVAL is taken as the file system refusing the flag; link also fails with EEXIST on a
        // taken name, so the fallback never replaces either, and a failed unlink returns false
        // while both names lead to the file.
        if (errno == EINVAL && ::link(from.c_str(), renamed.c_str()) == 0)
            return ::unlink(from.c_str()) == 0;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

std::vector<fs::path> saltedNamesBeside(const fs::path& target, const char* suffix)
{
    const std::string prefix = namePrefix(target, std::char_traits<char>::length(suffix));
    std::vector<fs::path> found;
    boost::system::error_code error;
    // An error while listing the folder ends the walk, and the names found so far are returned.
    for (fs::directory_iterator entry(folderOf(target), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // The length test keeps only names with exactly eight characters between prefix and
        // suffix.
        if (boost::starts_with(name, prefix) && boost::ends_with(name, suffix)
            && name.size() == prefix.size() + SaltDigits + std::char_traits<char>::length(suffix))
            found.push_back(entry->path());
    }
    return found;
}

bool pathNamesFile(const fs::path& path, const struct stat& file)
{
    struct stat named {};
    return ::lstat(path.c_str(), &named) == 0 && named.st_dev == file.st_dev && named.st_ino == file.st_ino;
}

void removeStaleTemporaries(const fs::path& target)
{
    for (const fs::path& path : saltedNamesBeside(target, StaleSuffix)) {
        // O_NONBLOCK keeps the open from waiting on a FIFO under such a name; anything but a
        // regular file is skipped.
        const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A live save holds its lock, so the non-blocking lock fails and its file stays; the name
        // is checked again after locking so only the locked file is unlinked, and the lock lasts
        // until the descriptor closes.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && sameFile(fd.get(), path))
            ::unlink(path.c_str());
    }
}

} // namespace model
