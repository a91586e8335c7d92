#pragma once

#include "Node.h"

#include <string>
#include <vector>

namespace cli {

// The line where each game, version and cheat of a tree read from `file` starts, in the
// order forEachNodeBelow visits them: the file is read again and its n-th such element
// is the tree's n-th node. Empty when the file can no longer be read or no longer
// matches the tree.
std::vector<int> nodeLinesOf(const std::string& file, model::Node& root);

} // namespace cli
