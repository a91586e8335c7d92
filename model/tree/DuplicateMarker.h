#pragma once

#include "Node.h"
#include "RecentKeys.h"

namespace model {

// Marks the duplicates of a tree while it is built in file order, as markDuplicates and
// markDuplicateCrcs mark them in a finished tree, and counts them the same way: games of
// one title, versions of one CRC within a game and across games, cheats of one name and
// author within a version. Each node is given after its texts are set, and before finish
// every node has joined its parent; nodes and their texts must stay as they are while
// marking goes on. CRCs across games are marked at the end, from the versions alone: a
// table of every CRC of a large file would cost more memory than that short walk costs
// time.
class DuplicateMarker {
public:
    void game(Node& game);
    void version(Node& version);
    void cheat(Node& cheat);
    // After the last node of the tree under `root`: the count of all duplicates.
    int finish(Node& root);

private:
    void markIfRepeated(RecentKeys::Kept kept, Node& node);

    RecentKeys gameTitles_;
    RecentKeys crcsOfGame_;
    RecentKeys cheatsOfVersion_;
    int count_ = 0;
};

} // namespace model
