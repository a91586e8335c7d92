/*
 * Ties a code file's lock, its read stamp and its tree together for commands that change a file.
 * writeTo turns the requested output into a write, and the write checks the stamp only when it
 * goes back to the same file without force. writeCodeFilesReporting runs the writes and turns any
 * failure into a printed error and a false result.
 */
#include "EditedCodeFile.h"

#include "Diagnostics.h"

#include "CodeFileReader.h"
#include "Exceptions.h"
#include "Utf.h"

#include <boost/filesystem/operations.hpp>

namespace cli {

namespace {

// symlink_status with an error code does not throw. A dangling symlink counts as present because
// the link itself exists, and a status error is not file_not_found, so that file goes to the
// normal read, which reports it.
bool isMissing(const std::string& file)
{
    boost::system::error_code error;
    return boost::filesystem::symlink_status(file, error).type() == boost::filesystem::file_not_found;
}

} // namespace

EditedCodeFile::EditedCodeFile(std::string file, std::ostream& err, Missing missing)
    : file_(std::move(file)), lock_(file_)
{
    // lock_ is built before this body runs, since it is declared right after file_, so even a
    // missing file is locked before it is checked.
    if (missing == Missing::IsEmpty && isMissing(file_)) {
        stamp_.present = false;
        root_ = std::make_shared<model::Node>(model::NodeType::Root);
        return;
    }
    root_ = readCodeFileReporting(file_, err, &stamp_);
}

model::CodeFileWrite EditedCodeFile::writeTo(const std::optional<std::string>& out, bool force) const
{
    // With readStamp empty, the write does not hold the target against what was read.
    model::CodeFileWrite write{out.value_or(file_), root_.get(), std::nullopt};
    if (writesBack(file_, out) && !force)
        write.readStamp = stamp_;
    return write;
}

bool writesBack(const std::string& file, const std::optional<std::string>& out)
{
    boost::system::error_code error;
    // equivalent is false when a path does not exist, so an -o naming a new file counts as a
    // separate target.
    return !out || boost::filesystem::equivalent(*out, file, error);
}

void reportCurrentWriteError(std::ostream& err, const std::string& path)
{
    try {
        // Rethrows the exception being handled, so this works only when called from inside a catch
        // block.
        throw;
    } catch (const model::stream_error& error) {
        reportError(err, model::toUtf8(error.file), error.what());
    } catch (...) {
        reportCurrentException(err, path);
    }
}

bool writeCodeFilesReporting(const std::vector<model::CodeFileWrite>& files, std::ostream& err)
{
    try {
        model::writeCodeFiles(files);
        return true;
    } catch (...) {
        // The first path names the failure when the error carries no file of its own.
        reportCurrentWriteError(err, files.front().path.string());
    }
    return false;
}

} // namespace cli
