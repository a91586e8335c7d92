#pragma once

#include "Hardware.h"
#include "Merger.h"
#include "Node.h"

#include <boost/filesystem/path.hpp>

#include <array>
#include <string>

namespace model {

using ConsoleTrees = std::array<Node::Ptr, HardwareCount>;

// The "cheats" folder inside `folder` when there is one, else `folder` itself.
boost::filesystem::path cheatsFolderIn(const boost::filesystem::path& folder);

struct FolderMergeResult {
    int added = 0;
    int updated = 0;
    MergeLog log;
};

// Merges each imported tree into the target of the same console. When one of them stops
// (the cheat limit), every target is put back as it was and the error passes on.
FolderMergeResult mergeConsoleTrees(const ConsoleTrees& targets, const ConsoleTrees& imported);

} // namespace model
