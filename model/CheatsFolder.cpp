#include "CheatsFolder.h"

#include "CodeFileReader.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

namespace model {

fs::path cheatsFolderIn(const fs::path& folder)
{
    boost::system::error_code error;
    const fs::path inner = folder / "cheats";
    return fs::exists(fs::symlink_status(inner, error)) ? inner : folder;
}

ConsoleTrees readCheatsFolder(const fs::path& folder)
{
    ConsoleTrees trees;
    for (int console = 0; console < HardwareCount; ++console) {
        trees[console] = readCodeFile(folder / HardwareCodeFileNames[console]);
        if (!trees[console])
            trees[console] = std::make_shared<Node>(NodeType::Root);
    }
    return trees;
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
