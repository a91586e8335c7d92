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

} // namespace model
