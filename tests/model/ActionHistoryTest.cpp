/*
 * Drives ActionHistory with add, remove, move, edit and group actions on small trees built from
 * text outlines. After each execute, undo and redo it compares the tree's outline and the
 * notifications. Recorder installs itself as the history's notifier and turns each call into one
 * line of kind, node path and indices, so a run's notifications compare as a list. The tests also
 * pin the history's position and action list: a new action drops the redo tail, a failed action is
 * not recorded, and a group is applied whole or rolled back.
 */
#include "ActionHistory.h"
#include "CodeFormat.h"
#include "Exceptions.h"
#include "TreeText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using model::ActionHistory;
using model::Node;
using testing_support::outlineOf;
using testing_support::treeFromOutline;

namespace {

// Every notification as one line: "Added /A 1", "Moved /A 2>4", "Changed /A/CRC:1".
struct Recorder {
    std::vector<std::string> lines;

    void attachTo(ActionHistory& history)
    {
        // This replaces any notifier the history had. The lambda holds this Recorder, so the
        // Recorder must outlive every call the history makes.
        history.notifier = [this](model::NotifyType type, const model::NotifyArg& arg) {
            // Indexed by the NotifyType value, so these names must stay in the enumerators' order
            // for the lines to be right.
            static const char* const names[] = {"Added", "Removed", "Moved", "Changed"};
            std::string line = std::string(names[static_cast<int>(type)]) + " " + arg.node->path();
            // Added and Removed carry the child index, Moved carries from>to, and Changed carries
            // only the path.
            if (type == model::NotifyType::Added || type == model::NotifyType::Removed)
                line += " " + std::to_string(arg.index);
            if (type == model::NotifyType::Moved)
                line += " " + std::to_string(arg.from) + ">" + std::to_string(arg.to);
            lines.push_back(line);
        };
    }

    // Returns the lines so far and empties the list, so each check sees only the notifications
    // since the previous take.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// Game A has version 1 with cheats c0 to c5, and game B is empty. cheatOrder drops the leading
// "c", so the starting order reads "012345".
const std::string Tree = "A\n"
                         "  1\n"
                         "    c0 [x]\n"
                         "    c1 [x]\n"
                         "    c2 [x]\n"
                         "    c3 [x]\n"
                         "    c4 [x]\n"
                         "    c5 [x]\n"
                         "B\n";

Node::Ptr versionOf(const Node::Ptr& root)
{
    // The first version of the first game, which is version 1 of A in Tree.
    return root->children()[0]->children()[0];
}

std::string cheatOrder(const Node::Ptr& root)
{
    std::string order;
    for (const Node::Ptr& cheat : versionOf(root)->children())
        order += cheat->title.view().substr(1);
    return order;
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<model::Action>(const Node::Ptr& root)> make;
    std::string orderAfter; // cheats of the version, by number
    std::vector<std::string> onRedo;
    std::vector<std::string> onUndo;
};

} // namespace

TEST(ActionHistoryTest, EachActionRedoesAndUndoesWithItsNotifications)
{
    const std::string v = "/A/CRC:1";
    // The move cases show how MoveAction counts its target. Moving down from 2 to 5 reports 2>4,
    // because the target index still counts the moved cheat in its old place. Moving up from 5 to
    // 2 reports 5>2, and each undo reports the reverse move.
    const Case cases[] = {
        {"add",
         [](const Node::Ptr& root) {
             // Inserts n9 before index 2. cheatOrder shows it as 9, giving "0192345".
             return std::make_unique<model::AddAction>(versionOf(root), 2, model::makeCheat("n9", "x"));
         },
         "0192345",
         {"Added " + v + " 2"},
         {"Removed " + v + " 2"}},
        {"remove",
         [](const Node::Ptr& root) { return std::make_unique<model::RemoveAction>(versionOf(root), 4); },
         "01235",
         {"Removed " + v + " 4"},
         {"Added " + v + " 4"}},
        {"move down",
         [](const Node::Ptr& root) { return std::make_unique<model::MoveAction>(versionOf(root), 2, 5); },
         "013425",
         {"Moved " + v + " 2>4"},
         {"Moved " + v + " 4>2"}},
        {"move up",
         [](const Node::Ptr& root) { return std::make_unique<model::MoveAction>(versionOf(root), 5, 2); },
         "015234",
         {"Moved " + v + " 5>2"},
         {"Moved " + v + " 2>5"}},
        {"group of removals, bottom-up",
         [](const Node::Ptr& root) {
             auto group = std::make_unique<model::ActionGroup>();
             // Removing from the highest index down keeps the lower indices on the same cheats, so
             // 4, 2, 1 leave 0, 3 and 5. Undo runs the members in reverse and adds back at 1, 2,
             // then 4.
             for (int index : {4, 2, 1})
                 group->add(std::make_unique<model::RemoveAction>(versionOf(root), index));
             return group;
         },
         "035",
         {"Removed " + v + " 4", "Removed " + v + " 2", "Removed " + v + " 1"},
         {"Added " + v + " 1", "Added " + v + " 2", "Added " + v + " 4"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh tree and history so earlier cases cannot shift its indices.
        const Node::Ptr root = treeFromOutline(Tree);
        ActionHistory history;
        Recorder recorder;
        recorder.attachTo(history);
        const std::string before = outlineOf(*root);

        history.execute(c.make(root));
        EXPECT_EQ(cheatOrder(root), c.orderAfter) << c.name;
        EXPECT_EQ(recorder.take(), c.onRedo) << c.name;
        const std::string after = outlineOf(*root);

        history.undo();
        EXPECT_EQ(outlineOf(*root), before) << c.name;
        EXPECT_EQ(recorder.take(), c.onUndo) << c.name;

        // Redo must rebuild the same tree and send the same notifications as the first execute.
        history.redo();
        EXPECT_EQ(outlineOf(*root), after) << c.name;
        EXPECT_EQ(recorder.take(), c.onRedo) << c.name;
    }
}

TEST(ActionHistoryTest, EditSwapsAllFiveFieldsAtOnce)
{
    const Node::Ptr root = treeFromOutline("A\n  1\n    Speed [Ann] = 1234:56 #PAR\n");
    const Node::Ptr cheat = versionOf(root)->children()[0];
    // Set before the edit, to show that the edit leaves flags alone.
    cheat->setFlag(Node::Modified, true);
    Node::Ptr values = model::makeCheat("Jump", "Bob");
    values->code = "0123ABCD";
    values->format = model::formatFromName("GameShark");
    // crc is swapped along with title, hacker, code and format.
    values->crc = "odd";

    ActionHistory history;
    Recorder recorder;
    recorder.attachTo(history);
    // The values node only lends its fields. The cheat node itself stays in the version, as the
    // check on the same pointer below confirms.
    history.execute(std::make_unique<model::EditAction>(cheat, values));
    EXPECT_EQ(outlineOf(*root), "A\n  1\n    Jump [Bob] = 0123ABCD #GameShark\n");
    EXPECT_EQ(cheat->crc, "odd");
    EXPECT_TRUE(cheat->flags.test(Node::Modified));
    EXPECT_EQ(versionOf(root)->children()[0], cheat);
    history.undo();
    EXPECT_EQ(outlineOf(*root), "A\n  1\n    Speed [Ann] = 1234:56 #PAR\n");
    EXPECT_EQ(cheat->crc, "");
    history.redo();
    EXPECT_EQ(cheat->title, "Jump");
    const std::string changed = "Changed /A/CRC:1/Jump [Bob]";
    // Each notification names the cheat by its title at that moment: Jump after execute and redo,
    // Speed after undo.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{changed, "Changed /A/CRC:1/Speed [Ann]", changed}));
}

TEST(ActionHistoryTest, UndoOfDeleteRestoresTheWholeSubtree)
{
    const Node::Ptr root = treeFromOutline(Tree);
    ActionHistory history;
    Recorder recorder;
    recorder.attachTo(history);
    auto group = std::make_unique<model::ActionGroup>();
    group->add(std::make_unique<model::RemoveAction>(root, 0));
    history.execute(std::move(group));
    EXPECT_EQ(outlineOf(*root), "B\n");
    history.undo();
    EXPECT_EQ(outlineOf(*root), Tree);
    // The root's path is empty, so these lines have two spaces before the index.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"Removed  0", "Added  0"}));
}

TEST(ActionHistoryTest, PositionAndRedoTail)
{
    const Node::Ptr root = treeFromOutline("A\n");
    ActionHistory history;
    Recorder recorder;
    recorder.attachTo(history);
    // With nothing recorded, undo and redo do nothing and send no notification.
    EXPECT_FALSE(history.canUndo());
    history.undo();
    history.redo();
    EXPECT_TRUE(recorder.take().empty());

    for (const char* title : {"B", "C", "D"})
        history.execute(std::make_unique<model::AddAction>(root, 0, model::makeGame(title)));
    EXPECT_EQ(outlineOf(*root), "D\nC\nB\nA\n");
    history.undo();
    history.undo();
    EXPECT_TRUE(history.canRedo());
    // Three actions with two undone leave position at 1, the count of actions still applied.
    EXPECT_EQ(history.position, 1u);
    recorder.take();

    history.redo();
    history.redo();
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(recorder.take().size(), 2u);
    history.undo();
    history.undo();
    // A new action after two undos drops the redo tail, the adds of C and D. That leaves two
    // actions and nothing to redo, and E lands between B and A.
    history.execute(std::make_unique<model::AddAction>(root, 1, model::makeGame("E")));
    EXPECT_EQ(outlineOf(*root), "B\nE\nA\n");
    EXPECT_EQ(history.actions.size(), 2u);
    EXPECT_FALSE(history.canRedo());
    // clear empties the history but keeps the notifier.
    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.notifier);
}

TEST(ActionHistoryTest, CheatLimitIsNotRecorded)
{
    // The version starts full.
    const Node::Ptr root = treeFromOutline(testing_support::versionOutline(model::MaxCheatsPerVersion));
    ActionHistory history;
    // The remove and the add bring the version back to full, and both are recorded.
    history.execute(std::make_unique<model::RemoveAction>(versionOf(root), 0));
    history.execute(std::make_unique<model::AddAction>(versionOf(root), 0, model::makeCheat("new", "")));

    // A third add would pass the limit. It throws code_error and leaves both the action list and
    // the position at 2.
    EXPECT_THROW(history.execute(std::make_unique<model::AddAction>(versionOf(root), 0, model::makeCheat("x", ""))),
                 model::code_error);
    EXPECT_EQ(history.actions.size(), 2u);
    EXPECT_EQ(history.position, 2u);

    // Undo the add, put another cheat in directly: undoing the delete now finds the version full.
    history.undo();
    versionOf(root)->appendChild(model::makeCheat("squeezed in", ""));
    // Undoing the remove must put a cheat back into a full version, so it throws. The position
    // stays at 1, with only the add undone.
    EXPECT_THROW(history.undo(), model::code_error);
    EXPECT_EQ(history.position, 1u);
    EXPECT_EQ(versionOf(root)->children().size(), 120u);
}

TEST(ActionHistoryTest, WorksWithoutNotifier)
{
    const Node::Ptr root = treeFromOutline(Tree);
    ActionHistory history;
    // Target 6 is one past the last cheat, so c0 moves to the end.
    history.execute(std::make_unique<model::MoveAction>(versionOf(root), 0, 6));
    EXPECT_EQ(cheatOrder(root), "123450");
    history.undo();
    EXPECT_EQ(cheatOrder(root), "012345");
}

// A group whose second member throws leaves the tree as it was and is not recorded; so
// does an undo of a group whose first member cannot be undone.
TEST(ActionHistoryTest, GroupWithAFailingMemberIsAllOrNothing)
{
    // One slot is free: the first add fits and the second would pass the limit.
    const Node::Ptr root = treeFromOutline(testing_support::versionOutline(model::MaxCheatsPerVersion - 1));
    const std::string before = testing_support::outlineOf(*root);
    ActionHistory history;
    auto group = std::make_unique<model::ActionGroup>();
    group->add(std::make_unique<model::AddAction>(versionOf(root), 0, model::makeCheat("fits", "")));
    group->add(std::make_unique<model::AddAction>(versionOf(root), 0, model::makeCheat("one too many", "")));
    EXPECT_THROW(history.execute(std::move(group)), model::code_error);
    EXPECT_EQ(testing_support::outlineOf(*root), before);
    // The failed group leaves no entry, so there is nothing to undo.
    EXPECT_TRUE(history.actions.empty());

    // Removing two cheats as one; then the version fills up, so the first removal cannot be
    // undone: the second is put back as removed, and the group stays done.
    auto removal = std::make_unique<model::ActionGroup>();
    removal->add(std::make_unique<model::RemoveAction>(versionOf(root), 0));
    removal->add(std::make_unique<model::RemoveAction>(versionOf(root), 0));
    history.execute(std::move(removal));
    // The two removals take the version to three below the limit, and these two appends bring it
    // back to one below. Undoing the second removal then fills it, and undoing the first would
    // pass the limit.
    for (const char* name : {"x1", "x2"})
        versionOf(root)->appendChild(model::makeCheat(name, ""));
    const std::string full = testing_support::outlineOf(*root);
    EXPECT_THROW(history.undo(), model::code_error);
    EXPECT_EQ(testing_support::outlineOf(*root), full);
    // The group stays applied, so the position is still 1.
    EXPECT_EQ(history.position, 1u);
}
