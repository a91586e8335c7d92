/*
 * Tree-wide helpers over the game, version and cheat levels: a duplicate search that only reads
 * the tree, a second step that writes its result back as flags, a CRC lookup and a count of each
 * level. The groups hold pointers to nodes of the tree that was searched.
 */
#include "TreeWalk.h"

namespace model {

TreeDuplicates findTreeDuplicates(const Node& root)
{
    TreeDuplicates duplicates;
    // Both searches add into the same groups, and their two counts are summed.
    duplicates.count = root.collectDuplicates(duplicates.groups) + root.collectDuplicateCrcs(duplicates.groups);
    return duplicates;
}

void applyDuplicateMarks(Node& root, const TreeDuplicates& duplicates)
{
    // Every node is cleared first, so a node that was a duplicate in an earlier search loses its
    // mark.
    forEachNodeBelow(root, [](Node& node) { node.flags.reset(Node::Duplicate); });
    for (Node* node : duplicates.groups.nodes)
        node->flags.set(Node::Duplicate);
}

Node::Ptr findVersionWithCrc(const Node& root, const std::string& crc)
{
    // Games are searched in file order, and the first match wins.
    for (const Node::Ptr& game : root.children())
        if (Node::Ptr version = game->findByCrc(crc))
            return version;
    return nullptr;
}

TreeCounts countTree(const Node& root)
{
    // The games are the root's children; versions and cheats are counted in the walk below.
    TreeCounts counts{root.children().size(), 0, 0};
    forEachVersion(root, [&](const Node::Ptr& version) {
        ++counts.versions;
        counts.cheats += version->children().size();
    });
    return counts;
}

} // namespace model
