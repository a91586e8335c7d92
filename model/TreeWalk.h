#pragma once

#include "Node.h"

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

// Marks every duplicate of a tree (games of one title, versions of one CRC within a game
// and across games, cheats of one name and author within a version) and returns how many
// there are.
int markTreeDuplicates(Node& root);

// The version of the tree with this CRC, or an empty pointer.
Node::Ptr findVersionWithCrc(const Node& root, const std::string& crc);

} // namespace model
