#pragma once

#include "Node.h"

#include <string>
#include <vector>

// A node by the labels from the root down to it: it still finds the node's counterpart
// after the tree was read again from its file.
using NodePath = std::vector<std::string>;

NodePath pathOf(const model::Node& node);

// The nodes at `paths` in the tree under `root`, in order, null where a path leads
// nowhere. The games are looked up in one index, so that thousands of paths cost about
// what one pass over the games does.
std::vector<const model::Node*> nodesAtPaths(const model::Node& root, const std::vector<NodePath>& paths);

// Where the user is in a tree: the open items (all but `toggled`, or just those) and the
// selected one.
struct TreePlace {
    bool allOpen = false;
    std::vector<NodePath> toggled;
    NodePath selected;
};
