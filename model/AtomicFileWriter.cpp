/*
 * Replaces a file by writing to a uniquely named temporary file beside the resolved target. On
 * commit, the temporary gets the old permissions, is synced, closed and renamed over the target,
 * and then the folder is synced. Every failure goes through fail, which removes the temporary and
 * throws stream_error naming the path as the caller gave it, not the resolved one. The destructor
 * also removes a temporary that was never committed.
 */
#include "AtomicFileWriter.h"

#include "Exceptions.h"
#include "FileContent.h"
#include "Utf.h"

#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace model {

const char* const CannotWriteMessage = "ファイルに書き込めません。";

namespace {

constexpr int MaxLinkHops = 40;
constexpr int MaxNameAttempts = 100;

// The file a chain of symbolic links ends at (the path itself when it is no link).
fs::path resolveLinks(fs::path path)
{
    boost::system::error_code error;
    // The loop stops after MaxLinkHops links, so a loop of links cannot run forever. A relative
    // link is resolved from the folder of the link itself.
    for (int hop = 0; hop < MaxLinkHops && fs::is_symlink(fs::symlink_status(path, error)); ++hop) {
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

// A name that never looks like a code file: hidden, and ending in ".tmp".
fs::path temporaryNameFor(const fs::path& target, unsigned int salt)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Example: target saves/a.xml with salt 7 gives saves/.a.xml.quillet-7.tmp.
    return folder / ("." + target.filename().string() + ".quillet-" + std::to_string(salt) + ".tmp");
}

bool syncFolderOf(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const fs::path& target)
    : reportedPath_(target), target_(resolveLinks(target))
{
    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0) {
        // An existing target must be a regular file that we may write.
        if (!S_ISREG(info.st_mode) || ::access(target_.c_str(), W_OK) != 0)
            fail(CannotOpenMessage);
        keepMode_ = true;
        // Only the permission bits of an existing target are kept. A new file gets the mode given
        // to open, 0666 less the umask.
        mode_ = info.st_mode & 07777;
    }
    std::random_device random;
    for (int attempt = 0; attempt < MaxNameAttempts && fd_ < 0; ++attempt) {
        temporary_ = temporaryNameFor(target_, random());
        // O_EXCL makes open fail on an existing name, so a name clash retries with a new random
        // salt. Any other error ends the attempts.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temporary_.clear();
        fail(CannotOpenMessage);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    discardTemporary();
}

void AtomicFileWriter::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried, and a partial write loops on the bytes that
        // remain.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            fail(CannotWriteMessage);
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

void AtomicFileWriter::commit()
{
    if (keepMode_ && ::fchmod(fd_, mode_) != 0)
        fail(CannotWriteMessage);
    if (::fsync(fd_) != 0)
        fail(CannotWriteMessage);
    const int fd = fd_;
    // fd_ is cleared before close, so a failing close, which goes through fail, does not make
    // discardTemporary close the descriptor again.
    fd_ = -1;
    if (::close(fd) != 0)
        fail(CannotWriteMessage);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(CannotWriteMessage);
    temporary_.clear();
    // The rename has already replaced the target, so a failed folder sync is ignored.
    syncFolderOf(target_);
}

void AtomicFileWriter::fail(const char* message)
{
    discardTemporary();
    throw stream_error(message, pathToUtf16(reportedPath_));
}

void AtomicFileWriter::discardTemporary()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace model
