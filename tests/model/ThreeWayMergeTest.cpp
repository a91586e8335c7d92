// Merging what another program wrote into the document, both from the tree once read.
#include "ActionHistory.h"
#include "ThreeWayMerge.h"
#include "TreeText.h"

#include <gtest/gtest.h>

using testing_support::outlineOf;
using testing_support::treeFromOutline;

namespace {

struct Case {
    // In these outlines a game starts at column 0, a version (its CRC, with an optional region) is
    // indented two spaces, and a cheat four, as "Name [author] = code". The two expected results
    // resolve every conflict the same way.
    const char* name;
    std::string base;
    std::string theirs;
    std::string ours;
    std::string keepingOurs; // every conflict kept as ours
    std::string takingTheirs; // every conflict taken from theirs
    std::vector<std::string> conflicts; // their paths
};

// One game, one version and two cheats, shared as the base by several cases.
const std::string Race = "Race\n  1\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 2222:22\n";

// A change made on one side only is taken. Both sides changing the same thing, or one removing
// what the other edited, is a conflict at that element. A removal there with nothing changed here
// is taken. When both sides add, ours comes first. A version moved to different games is one
// conflict, named by its path under B.
const Case Cases[] = {
    {"games added on both sides",
     "Race\n  1\n",
     "Race\n  1\nJump\n  2\n",
     "Race\n  1\nKart\n  3\n",
     "Race\n  1\nKart\n  3\nJump\n  2\n",
     "Race\n  1\nKart\n  3\nJump\n  2\n",
     {}},
    {"a cheat edited there, one added here",
     Race,
     "Race\n  1\n    Speed [Ann] = 1234:57\n    Lives [Bob] = 2222:22\n",
     Race + "    Jump [Cy] = 3333:33\n",
     "Race\n  1\n    Speed [Ann] = 1234:57\n    Lives [Bob] = 2222:22\n    Jump [Cy] = 3333:33\n",
     "Race\n  1\n    Speed [Ann] = 1234:57\n    Lives [Bob] = 2222:22\n    Jump [Cy] = 3333:33\n",
     {}},
    {"one cheat edited on both sides",
     Race,
     "Race\n  1\n    Speed [Ann] = 1234:57\n    Lives [Bob] = 2222:22\n",
     "Race\n  1\n    Speed [Ann] = 1234:58\n    Lives [Bob] = 2222:22\n",
     "Race\n  1\n    Speed [Ann] = 1234:58\n    Lives [Bob] = 2222:22\n",
     "Race\n  1\n    Speed [Ann] = 1234:57\n    Lives [Bob] = 2222:22\n",
     {"/Race/CRC:1/Speed [Ann]"}},
    {"a cheat removed there, another edited here",
     Race,
     "Race\n  1\n    Speed [Ann] = 1234:56\n",
     "Race\n  1\n    Speed [Ann] = 9999:99\n    Lives [Bob] = 2222:22\n",
     "Race\n  1\n    Speed [Ann] = 9999:99\n",
     "Race\n  1\n    Speed [Ann] = 9999:99\n",
     {}},
    {"a cheat removed there and edited here",
     Race,
     "Race\n  1\n    Lives [Bob] = 2222:22\n",
     "Race\n  1\n    Speed [Ann] = 9999:99\n    Lives [Bob] = 2222:22\n",
     "Race\n  1\n    Speed [Ann] = 9999:99\n    Lives [Bob] = 2222:22\n",
     "Race\n  1\n    Lives [Bob] = 2222:22\n",
     {"/Race/CRC:1/Speed [Ann]"}},
    {"a game removed there, untouched here",
     "Race\n  1\nJump\n  2\n",
     "Race\n  1\n",
     "Race\n  1\nJump\n  2\n",
     "Race\n  1\n",
     "Race\n  1\n",
     {}},
    {"a version removed there and given a cheat here",
     "Race\n  1\n  2\n",
     "Race\n  1\n",
     "Race\n  1\n  2\n    New [x]\n",
     "Race\n  1\n  2\n    New [x]\n",
     "Race\n  1\n",
     {"/Race/CRC:2"}},
    {"a game renamed there, a cheat added here",
     "Race\n  1\n",
     "Racing\n  1\n",
     "Race\n  1\n    New [x]\n",
     "Racing\n  1\n    New [x]\n",
     "Racing\n  1\n    New [x]\n",
     {}},
    {"a version moved to different games on both sides",
     "Race\n  1\nA\nB\n",
     "Race\nA\n  1\nB\n",
     "Race\nA\nB\n  1\n",
     "Race\nA\nB\n  1\n",
     "Race\nA\n  1\nB\n",
     {"/B/CRC:1"}},
    {"the same version added on both sides",
     "",
     "Race\n  5\n    A [x] = 1\n    B [x] = 2\n",
     "Race\n  5\n    A [x] = 1\n    B [x] = 3\n",
     "Race\n  5\n    A [x] = 1\n    B [x] = 3\n",
     "Race\n  5\n    A [x] = 1\n    B [x] = 2\n",
     {"/Race/CRC:5/B [x]"}},
    {"a version's region changed there",
     "Race\n  1 (J)\n",
     "Race\n  1 (E)\n",
     "Race\n  1 (J)\n    New [x]\n",
     "Race\n  1 (E)\n    New [x]\n",
     "Race\n  1 (E)\n    New [x]\n",
     {}},
};

// Builds fresh trees on every call, so the two runs in a test never share changes. If asked, it
// records the conflict paths. It applies the change set through ActionHistory, takes the outline,
// then undoes once. Getting ours back with nothing left to undo shows the merge is a single
// undoable step.
std::string merged(const Case& test, bool takeTheirs, std::vector<std::string>* conflicts = nullptr)
{
    const model::Node::Ptr ours = treeFromOutline(test.ours);
    const model::ThreeWayMerge merge(treeFromOutline(test.base), treeFromOutline(test.theirs), ours);
    if (conflicts)
        for (const model::MergeConflict& conflict : merge.conflicts())
            conflicts->push_back(conflict.path);
    model::ActionHistory history;
    // One choice per conflict, in conflicts() order: false keeps ours and true takes theirs. When
    // changes returns null nothing is executed, and the undo check is skipped.
    if (auto changes = merge.changes(std::vector<bool>(merge.conflicts().size(), takeTheirs)))
        history.execute(std::move(changes));
    const std::string result = outlineOf(*ours);
    // One step back gives ours as it was.
    if (history.canUndo()) {
        history.undo();
        EXPECT_EQ(outlineOf(*ours), test.ours) << test.name;
        EXPECT_FALSE(history.canUndo()) << test.name;
    }
    return result;
}

} // namespace

TEST(ThreeWayMergeTest, OneSidedChangesAreTakenAndConflictsChosen)
{
    for (const Case& test : Cases) {
        std::vector<std::string> conflicts;
        EXPECT_EQ(merged(test, false, &conflicts), test.keepingOurs) << test.name;
        EXPECT_EQ(conflicts, test.conflicts) << test.name;
        EXPECT_EQ(merged(test, true), test.takingTheirs) << test.name;
    }
}

TEST(ThreeWayMergeTest, NothingToDoWhenOnlyOursChanged)
{
    const model::Node::Ptr ours = treeFromOutline(Race + "Jump\n  2\n");
    // Base equals theirs, so nothing came from the other side: no conflicts, and changes gives
    // nullptr even though ours gained a game.
    const model::ThreeWayMerge merge(treeFromOutline(Race), treeFromOutline(Race), ours);
    EXPECT_TRUE(merge.conflicts().empty());
    EXPECT_EQ(merge.changes(), nullptr);
}
