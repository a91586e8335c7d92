#include "DuplicateMarker.h"

namespace model {

void DuplicateMarker::game(Node& game)
{
    crcsOfGame_.clear();
    cheatsOfVersion_.clear();
    markIfRepeated(gameTitles_.keep(game.title, {}, &game), game);
}

void DuplicateMarker::version(Node& version)
{
    cheatsOfVersion_.clear();
    markIfRepeated(crcsOfGame_.keep(version.crc, {}, &version), version);
}

void DuplicateMarker::cheat(Node& cheat)
{
    markIfRepeated(cheatsOfVersion_.keep(cheat.title, cheat.hacker, &cheat), cheat);
}

// A version repeated within its game is repeated in the file, so the marks that CRCs
// across games leave on versions include those of CRCs within a game.
int DuplicateMarker::finish(Node& root)
{
    return count_ + root.markDuplicateCrcs();
}

// A repeat is one more duplicate; it and the first node of its key are marked.
void DuplicateMarker::markIfRepeated(RecentKeys::Kept kept, Node& node)
{
    if (kept.isNew)
        return;
    ++count_;
    node.flags.set(Node::Duplicate);
    static_cast<Node*>(kept.value)->flags.set(Node::Duplicate);
}

} // namespace model
