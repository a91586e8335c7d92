#pragma once

#include "PosixFile.h"

#include <boost/filesystem/path.hpp>

#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace model {

// The folder a file lives in ("." for a bare name).
boost::filesystem::path folderOf(const boost::filesystem::path& file);
// Makes a rename or removal in the folder of `file` durable; false when that failed.
bool syncFolderOf(const boost::filesystem::path& file);

// A new file beside a target, hidden and named so that it is never taken for a code file
// (".NAME.quillet-XXXXXXXX" and the suffix, cut to the file system's name limit). It is
// locked for as long as it is open, so that other saves can tell a live one from one left
// behind by a killed process.
struct TemporaryFile {
    boost::filesystem::path path;
    FileDescriptor fd;
    int error = 0; // why it could not be created (an errno value), when fd is not valid
};

// The one file of a kind that may stand beside a target: ".NAME.quillet-" and `tag`, cut
// like the names of temporary files.
boost::filesystem::path fixedNameBeside(const boost::filesystem::path& target, const char* tag);

// A name of that form with a fresh random salt: ".NAME.quillet-XXXXXXXX" and `suffix`.
boost::filesystem::path saltedNameBeside(const boost::filesystem::path& target, const char* suffix);
// The files of that form beside `target` that its folder holds now.
std::vector<boost::filesystem::path> saltedNamesBeside(const boost::filesystem::path& target, const char* suffix);

// Creates one with `mode`.
TemporaryFile createTemporaryBeside(const boost::filesystem::path& target, const char* suffix, mode_t mode);

// Gives the file `from` a salted name of its own beside `target` (`renamed`), never
// replacing a file that stands there. False when no such name could be taken.
bool renameToFreshName(const boost::filesystem::path& from, const boost::filesystem::path& target, const char* suffix,
                       boost::filesystem::path& renamed);

// Whether `path` (a link there not followed) still names the file that `file` describes,
// so that nothing is removed that was not seen again by name as the same file.
bool pathNamesFile(const boost::filesystem::path& path, const struct stat& file);

// Removes the ".tmp" files of `target` that no live process holds.
void removeStaleTemporaries(const boost::filesystem::path& target);

} // namespace model
