/*
 * Finds the folder that holds cheat files, and merges imported trees into the target trees one
 * console at a time, summing the added and updated counts and joining the logs.
 */
#include "CheatsFolder.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

namespace model {

fs::path cheatsFolderIn(const fs::path& folder)
{
    boost::system::error_code error;
    const fs::path inner = folder / "cheats";
    // A "cheats" entry is used even when it is a dangling link, since symlink_status does not
    // follow links.
    return fs::exists(fs::symlink_status(inner, error)) ? inner : folder;
}

FolderMergeResult mergeConsoleTrees(const ConsoleTrees& targets, const ConsoleTrees& imported)
{
    FolderMergeResult result;
    for (int console = 0; console < HardwareCount; ++console) {
        Merger merger(targets[console]);
        merger.merge(imported[console]);
        result.added += merger.added();
        result.updated += merger.updated();
        result.log += merger.log();
    }
    return result;
}

} // namespace model
