#pragma once

#include "Node.h"

#include <vector>

namespace model {

// Calls `visit` with every version of the tree under `root`, in file order.
template <typename Visit> void forEachVersion(const Node& root, Visit&& visit)
{
    for (const Node::Ptr& game : root.children())
        for (const Node::Ptr& version : game->children())
            visit(version);
}

// Calls `visit` with every cheat of the tree under `root`, in file order.
template <typename Visit> void forEachCheat(const Node& root, Visit&& visit)
{
    forEachVersion(root, [&](const Node::Ptr& version) {
        for (const Node::Ptr& cheat : version->children())
            visit(cheat);
    });
}

// How many games, versions and cheats a tree holds.
struct TreeCounts {
    std::size_t games = 0;
    std::size_t versions = 0;
    std::size_t cheats = 0;
};
TreeCounts countTree(const Node& root);

// Calls `visit` with every game, version and cheat under `root`.
template <typename Visit> void forEachNodeBelow(Node& root, Visit&& visit)
{
    for (const Node::Ptr& child : root.children()) {
        visit(*child);
        forEachNodeBelow(*child, visit);
    }
}

// The duplicates of a tree: games of one title, versions of one CRC within a game and
// across games, cheats of one name and author within a version. Counted k - 1 for a
// group of k (a version repeated within its game counts in both of its groups).
struct TreeDuplicates {
    DuplicateGroups groups;
    int count = 0;
};
// Only reads the tree, so that it can run on a worker while the window shows the tree.
TreeDuplicates findTreeDuplicates(const Node& root);
// Sets the Duplicate flag on the nodes found and clears it on all others: the marks of
// markDuplicates and markDuplicateCrcs, from a search made on a worker.
void applyDuplicateMarks(Node& root, const TreeDuplicates& duplicates);

// The version of the tree with this CRC, or an empty pointer.
Node::Ptr findVersionWithCrc(const Node& root, const std::string& crc);

} // namespace model
