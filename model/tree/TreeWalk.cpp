#include "TreeWalk.h"

namespace model {

TreeDuplicates findTreeDuplicates(const Node& root)
{
    TreeDuplicates duplicates;
    duplicates.count = root.findDuplicates(duplicates.groups) + root.findDuplicateCrcs(duplicates.groups);
    return duplicates;
}

void markTreeDuplicates(Node& root, const TreeDuplicates& duplicates)
{
    forEachNodeBelow(root, [](Node& node) { node.flags.reset(Node::Duplicate); });
    for (Node* node : duplicates.groups.nodes)
        node->flags.set(Node::Duplicate);
}

int markTreeDuplicates(Node& root)
{
    const TreeDuplicates duplicates = findTreeDuplicates(root);
    markTreeDuplicates(root, duplicates);
    return duplicates.count;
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
