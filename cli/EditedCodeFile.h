#pragma once

#include "CodeFileWriter.h"
#include "FileLock.h"
#include "FileStamp.h"
#include "Node.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// A code file read to be changed and written back. It stays locked from the read to the
// end of the command, so that quillet-cli runs on one file take turns, and its write is
// refused when another program changed it meanwhile, unless the user forces it.
class EditedCodeFile {
public:
    enum class Missing { IsProblem, IsEmpty };

    // Locks and reads `file`; a problem is printed and leaves root() empty. With IsEmpty a
    // file that does not exist reads as a code file without games (and is created by the
    // write, unless someone else created it meanwhile).
    EditedCodeFile(std::string file, std::ostream& err, Missing missing = Missing::IsProblem);

    const std::string& file() const { return file_; }
    const model::Node::Ptr& root() const { return root_; }
    // The write of the tree to `out`, or back to the file itself; only the write back
    // checks the file against what was read (not with `force`).
    model::CodeFileWrite writeTo(const std::optional<std::string>& out, bool force) const;

private:
    std::string file_;
    model::FileLock lock_;
    model::FileStamp stamp_;
    model::Node::Ptr root_;
};

// Whether writing to `out` (the file itself when there is none) writes `file` back.
bool writesBack(const std::string& file, const std::optional<std::string>& out);

// Prints the exception being handled, raised while writing `path`.
void reportCurrentWriteError(std::ostream& err, const std::string& path);

// Writes the files as one (none is replaced unless all are ready); on failure prints the
// problem and returns false.
bool writeCodeFilesReporting(const std::vector<model::CodeFileWrite>& files, std::ostream& err);

} // namespace cli
