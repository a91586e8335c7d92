#pragma once

#include "Action.h"
#include "Node.h"

#include <memory>
#include <string>
#include <vector>

namespace model {

// An item both sides changed in different ways. A side's node is null where that side
// removed the item; for a version both sides moved, the nodes are the games it went to.
struct MergeConflict {
    enum class Kind { Cheat, Version, Place };
    Kind kind;
    std::string path; // of the item as it stands in ours, else in theirs
    Node::Ptr ours;
    Node::Ptr theirs;
};

// Merges two trees that both started from `base`: `theirs` (the file as another program
// left it) into `ours` (the document). What only one side changed is taken from that side:
// games, versions and cheats added, removed, edited or moved. Items are matched as the
// import matches them: a version by its CRC anywhere in the file, a cheat by name and
// author within its version, a game by title. So a version that one side put under
// another game was moved there, and a renamed game is read as its versions moved to a
// game of the new title; a renamed cheat is the old one removed and a new one added.
// Where both changed one item differently, that is a conflict, which keeps ours unless
// it is chosen otherwise. New items are appended; the order of ours stays.
class ThreeWayMerge {
public:
    ThreeWayMerge(Node::Ptr base, Node::Ptr theirs, Node::Ptr ours);

    // In the order of the tree: base's items first, then those theirs added.
    const std::vector<MergeConflict>& conflicts() const { return conflicts_; }
    // The changes that make ours the merged tree, as one action to execute in ours'
    // history; `takeTheirs` says for each conflict whether theirs is taken (missing
    // entries keep ours). Empty when nothing changes.
    std::unique_ptr<ActionGroup> changes(const std::vector<bool>& takeTheirs = {}) const;

private:
    class Walk;

    Node::Ptr base_;
    Node::Ptr theirs_;
    Node::Ptr ours_;
    std::vector<MergeConflict> conflicts_;
};

} // namespace model
