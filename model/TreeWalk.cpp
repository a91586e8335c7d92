/*
 * Answers questions about the tree using Node's own search and marking and forEachVersion.
 * countTree takes the games from the root's children, and adds up versions and the children of
 * each version as cheats.
 */
#include "TreeWalk.h"

namespace model {

int markTreeDuplicates(Node& root)
{
    return root.markDuplicates() + root.markDuplicateCrcs();
}

Node::Ptr findVersionWithCrc(const Node& root, const std::string& crc)
{
    for (const Node::Ptr& game : root.children())
        if (Node::Ptr version = game->findByCrc(crc))
            return version;
    return nullptr;
}

TreeCounts countTree(const Node& root)
{
    TreeCounts counts{root.children().size(), 0, 0};
    forEachVersion(root, [&](const Node::Ptr& version) {
        ++counts.versions;
        counts.cheats += version->children().size();
    });
    return counts;
}

} // namespace model
