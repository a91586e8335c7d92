#include "AtomicFileWriter.h"

#include "Exceptions.h"
#include "FileAttributes.h"
#include "FileContent.h"
#include "InPlaceBackup.h"
#include "InPlaceReplacement.h"
#include "LinkResolution.h"
#include "Translation.h"
#include "Utf.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace model {

const char* const CannotWriteMessage = N_("ファイルに書き込めません。");
const char* const CannotWriteFolderMessage = N_("フォルダに書き込めません。");
const char* const ChangedOnDiskMessage = N_("ファイルは読み込まれた後で他のプログラムによって変更されています。");

namespace {

constexpr mode_t PrivateMode = 0600;

} // namespace

AtomicFileWriter::AtomicFileWriter(const fs::path& target, std::optional<FileStamp> readStamp, mode_t newFileMode)
    : reportedPath_(target), target_(resolveLinksForWriting(target)), lock_(target), readStamp_(readStamp)
{
    resolveInterruptedWrite(reportedPath_);
    struct stat info {};
    if (::lstat(target_.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            fail(CannotOpenMessage, reportedPath_, notAFileReason(info));
        if (::access(target_.c_str(), W_OK) != 0)
            fail(CannotOpenMessage, reportedPath_, errno);
        existing_ = info;
    } else if (errno != ENOENT) {
        fail(CannotOpenMessage, reportedPath_, errno);
    }
    removeStaleTemporaries(target_);
    temporary_ = createTemporaryBeside(target_, ".tmp", existing_ ? PrivateMode : newFileMode);
    if (!temporary_.fd.valid())
        failCreatingTemporary();
    backgroundSync_.emplace(temporary_.fd.get());
    if (existing_)
        inPlace_ = existing_->st_nlink > 1 || !copyFileAttributes(target_, *existing_, temporary_.fd.get());
}

AtomicFileWriter::~AtomicFileWriter()
{
    discardTemporary();
}

void AtomicFileWriter::write(std::string_view bytes)
{
    if (!writeAll(temporary_.fd.get(), bytes))
        fail(CannotWriteMessage, reportedPath_, errno);
    hash_.add(bytes);
    written_ += bytes.size();
    backgroundSync_->wrote(written_);
}

void AtomicFileWriter::finish()
{
    if (finished_)
        return;
    if (const int error = backgroundSync_->stop())
        fail(CannotWriteMessage, reportedPath_, error);
    if (::fsync(temporary_.fd.get()) != 0)
        fail(CannotWriteMessage, reportedPath_, errno);
    finished_ = true;
}

void AtomicFileWriter::checkUnchanged() const
{
    if (readStamp_ && !fileMatchesStamp(target_, *readStamp_))
        throw changed_error(translated(ChangedOnDiskMessage), pathToUtf16(reportedPath_));
}

FileStamp AtomicFileWriter::commit()
{
    finish();
    if (!inPlace_)
        return renameIntoPlace();
    try {
        const struct stat info = replaceInPlace(target_, *existing_, temporary_.fd.get(), written_, hash_.value(),
                                                reportedPath_, [this] { checkUnchanged(); });
        discardTemporary();
        return stampOf(info, hash_.value());
    } catch (...) {
        discardTemporary();
        throw;
    }
}

FileStamp AtomicFileWriter::renameIntoPlace()
{
    struct stat info {};
    if (::fstat(temporary_.fd.get(), &info) != 0)
        fail(CannotWriteMessage, reportedPath_, errno);
    if (!readStamp_)
        renameOver();
    else if (readStamp_->present)
        exchangeIntoPlace();
    else
        renameWithoutReplacing();
    // The file stays open (and locked) until it has its final name.
    temporary_.path.clear();
    temporary_.fd.reset();
    if (!syncFolderOf(target_))
        fail(CannotWriteMessage, reportedPath_, errno);
    return stampOf(info, hash_.value());
}

void AtomicFileWriter::renameOver()
{
    if (::rename(temporary_.path.c_str(), target_.c_str()) != 0)
        fail(CannotWriteMessage, reportedPath_, errno);
}

// Swaps the new file with the old one in one step and then looks at what was swapped
// out, so that nobody can change the file between the check and the replacement; a file
// that changed is swapped back. Only a program that had the old file open and writes to
// it after the check can still lose its bytes. File systems without the swap get the
// check and then the rename.
void AtomicFileWriter::exchangeIntoPlace()
{
    if (::renameat2(AT_FDCWD, temporary_.path.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
        const int error = errno;
        checkUnchanged();
        if (error != EINVAL && error != ENOSYS)
            fail(CannotWriteMessage, reportedPath_, error);
        return renameOver();
    }
    if (!fileMatchesStamp(temporary_.path, *readStamp_)) {
        // Their file goes back under its name, and ours is gone with the rename.
        if (::rename(temporary_.path.c_str(), target_.c_str()) == 0)
            temporary_.path.clear();
        syncFolderOf(target_);
        checkUnchanged();
        throw changed_error(translated(ChangedOnDiskMessage), pathToUtf16(reportedPath_));
    }
    ::unlink(temporary_.path.c_str());
}

// A file we read as missing is created only if nobody created it meanwhile.
void AtomicFileWriter::renameWithoutReplacing()
{
    if (::renameat2(AT_FDCWD, temporary_.path.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0)
        return;
    const int error = errno;
    if (error == EEXIST)
        throw changed_error(translated(ChangedOnDiskMessage), pathToUtf16(reportedPath_));
    checkUnchanged();
    if (error != EINVAL && error != ENOSYS)
        fail(CannotWriteMessage, reportedPath_, error);
    renameOver();
}

void AtomicFileWriter::failCreatingTemporary()
{
    const int error = temporary_.error;
    if (error == EACCES || error == EPERM || error == EROFS)
        fail(CannotWriteFolderMessage, folderOf(target_), error);
    fail(CannotOpenMessage, reportedPath_, error);
}

void AtomicFileWriter::fail(const char* message, const fs::path& about, int error)
{
    discardTemporary();
    throw stream_error(translated(message), pathToUtf16(about), systemReasonAbout(error, about.string()));
}

void AtomicFileWriter::discardTemporary()
{
    if (backgroundSync_)
        backgroundSync_->stop();
    if (!temporary_.path.empty()) {
        ::unlink(temporary_.path.c_str());
        temporary_.path.clear();
    }
    temporary_.fd.reset();
}

} // namespace model
