/*
 * Reads the per-console code files of a folder and merges each into that console's tree. Every
 * file is read first, so a read error changes nothing. The merges run one Merger per console, and
 * all of them are kept until the end so that a failure in any console can undo every merge already
 * done.
 */
#include "CheatsFolder.h"

#include "CodeFileReader.h"

#include <boost/filesystem/operations.hpp>

#include <memory>
#include <vector>

namespace fs = boost::filesystem;

namespace model {

fs::path cheatsFolderIn(const fs::path& folder)
{
    boost::system::error_code error;
    const fs::path inner = folder / "cheats";
    // With an error_code, symlink_status does not throw, and a missing or unreadable entry gives a
    // status that exists rejects, so `folder` is returned. A dangling "cheats" link still counts,
    // because the link itself is not followed.
    return fs::exists(fs::symlink_status(inner, error)) ? inner : folder;
}

void FolderMergeResult::add(const Merger& merger)
{
    added += merger.added();
    updated += merger.updated();
    alreadyThere += merger.alreadyThere();
    log.insert(log.end(), merger.log().begin(), merger.log().end());
}

FolderMergeResult mergeConsoleTrees(const ConsoleTrees& targets, const ConsoleTrees& imported)
{
    std::vector<std::unique_ptr<Merger>> mergers;
    FolderMergeResult result;
    try {
        for (int console = 0; console < HardwareCount; ++console) {
            // Each merger is stored before it merges, so the one that throws is rolled back too,
            // along with every earlier one.
            mergers.push_back(std::make_unique<Merger>(targets[console]));
            mergers.back()->merge(imported[console]);
            result.add(*mergers.back());
        }
    } catch (...) {
        // The consoles are undone in reverse order, the last started first.
        for (auto merger = mergers.rbegin(); merger != mergers.rend(); ++merger)
            (*merger)->rollback();
        throw;
    }
    return result;
}

FolderMergeResult mergeCheatsFolder(const ConsoleTrees& roots, const fs::path& folder, const CodeFileRead& read)
{
    ConsoleTrees imported;
    for (int console = 0; console < HardwareCount; ++console) {
        const fs::path file = folder / HardwareCodeFileNames[console];
        // A null root (a file without a "database" element) becomes an empty Root, whose merge
        // adds nothing.
        const Node::Ptr root = read ? read(file) : readCodeFile(file);
        imported[console] = root ? root : std::make_shared<Node>(NodeType::Root);
    }
    return mergeConsoleTrees(roots, imported);
}

} // namespace model
