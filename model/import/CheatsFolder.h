#pragma once

#include "Hardware.h"
#include "Merger.h"
#include "Node.h"

#include <boost/filesystem/path.hpp>

#include <array>
#include <functional>
#include <string>

namespace model {

using ConsoleTrees = std::array<Node::Ptr, HardwareCount>;

// The "cheats" folder inside `folder` when there is one, else `folder` itself.
boost::filesystem::path cheatsFolderIn(const boost::filesystem::path& folder);

struct FolderMergeResult {
    int added = 0;
    int updated = 0;
    int alreadyThere = 0;
    MergeLog log;

    // Adds what a merger did in its one merge: its counts and its log.
    void add(const Merger& merger);
};

// Merges each imported tree into the target of the same console. When one of them stops
// (the cheat limit), every target is put back as it was and the error passes on.
FolderMergeResult mergeConsoleTrees(const ConsoleTrees& targets, const ConsoleTrees& imported);

// Reads one code file of a folder; null for a file without a "database" element.
using CodeFileRead = std::function<Node::Ptr(const boost::filesystem::path& file)>;

// Reads the seven code files of `folder`, in console order, before anything is merged:
// the first that cannot be read raises its error and nothing changes. Then merges each
// into the root of its console with mergeConsoleTrees. `read` is readCodeFile unless the
// caller reads elsewhere (the editor on a worker thread).
FolderMergeResult mergeCheatsFolder(const ConsoleTrees& roots, const boost::filesystem::path& folder,
                                    const CodeFileRead& read = nullptr);

} // namespace model
