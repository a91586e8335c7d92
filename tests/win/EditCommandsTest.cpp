// The edit commands on a document, without a window: what each does to the tree, what it
// asks, and whether it answers that the tree changed.
#include "EditCommands.h"
#include "ScriptedPrompter.h"
#include "TreeText.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

using Outcome = CommandOutcome;
using model::Node;

namespace {

// Returns a scripted dialog answer that fills the line edit named title and presses OK. The lambda
// copies the title, so the function outlives its argument.
std::function<void(QDialog&)> typeTitle(const QString& title)
{
    return [title](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("title"))->setText(title);
        dialog.accept();
    };
}

struct EditCommandsTest : testing::Test {
    // Each test starts with one game, Race, whose one version holds the cheat Speed by Ann. The
    // outline's indentation gives each node's depth.
    EditCommandsTest() { document.root = testing_support::treeFromOutline("Race\n  11111111\n    Speed [Ann]\n"); }
    // Walks from the root by child index: game, then version, then cheat, skipping any negative
    // index. So at(0, 0) is Race's version and at(0, 0, 0) is its Speed cheat. Every index given
    // must be in range.
    Node::Ptr at(std::size_t game, int version = -1, int cheat = -1) const
    {
        Node::Ptr node = document.root->children()[game];
        if (version >= 0)
            node = node->children()[static_cast<std::size_t>(version)];
        if (cheat >= 0)
            node = node->children()[static_cast<std::size_t>(cheat)];
        return node;
    }
    std::string outline() const { return testing_support::outlineOf(*document.root); }

    ScriptedPrompter prompter;
    // Members are made in declaration order, so commands is built after the prompter it is handed.
    EditCommands commands{prompter, nullptr};
    Document document;
};

} // namespace

TEST_F(EditCommandsTest, EachCommandSaysWhetherTheTreeChanged)
{
    // Each addGame opens one dialog, which takes the next scripted answer, so the list is set
    // again before the second call.
    prompter.dialogs = {typeTitle(QStringLiteral("Race"))};
    EXPECT_EQ(commands.addGame(document), Outcome::Unchanged); // the title is taken
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("|同じ名前がすでに存在しています。"));
    prompter.dialogs = {typeTitle(QStringLiteral("Jump"))};
    EXPECT_EQ(commands.addGame(document), Outcome::Changed);
    // Adding on a version appends a default-titled code by User. Adding on a cheat adds to that
    // cheat's version after the first new code, and the repeated default title gets a 1 suffix.
    EXPECT_EQ(commands.addCode(document, at(0, 0)), Outcome::Changed);
    EXPECT_EQ(commands.addCode(document, at(0, 0, 0)), Outcome::Changed);
    EXPECT_EQ(commands.addCode(document, at(1)), Outcome::Unchanged); // a game holds no cheats
    EXPECT_EQ(outline(),
              "Race\n  11111111\n    Speed [Ann]\n    新しいコード [User]\n    新しいコード1 [User]\nJump\n");

    // The duplicate shows one notice, which this answer closes.
    prompter.answers = {QMessageBox::Ok};
    // The copy goes right after Race, so it is at(1) and Jump moves to at(2). The copy's version
    // gets its CRC reset.
    EXPECT_EQ(commands.duplicate(document, at(0)), Outcome::Changed);
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("通知|複製したCRCは「00000000」に設定されます。"));
    EXPECT_EQ(at(1)->title, "Race (1)");
    EXPECT_EQ(at(1, 0)->crc, "00000000");

    commands.copy(at(0, 0, 0));
    // at(2) is Jump, a game, and the refusal is silent, with no beep.
    EXPECT_EQ(commands.paste(document, at(2), 0), Outcome::Unchanged); // a cheat goes into a version
    EXPECT_EQ(prompter.beeps, 0);
    EXPECT_EQ(commands.paste(document, at(1, 0), 0), Outcome::Changed);
    // The pasted cheat is appended last in the copy's version, with a (1) suffix because Speed is
    // already there.
    EXPECT_EQ(at(1, 0)->children().back()->title, "Speed (1)");

    // One answer per confirmDelete call, in order: No refuses, then Yes agrees.
    prompter.answers = {QMessageBox::No, QMessageBox::Yes};
    EXPECT_FALSE(commands.confirmDelete(QStringLiteral("Jump")));
    EXPECT_TRUE(commands.confirmDelete(QStringLiteral("Jump")));
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("削除の確認|「Jump」を削除しますか？"));
    // confirmDelete only asks; remove asks nothing and takes Jump out.
    EXPECT_EQ(commands.remove(document, at(2)), Outcome::Changed);
    EXPECT_EQ(document.root->children().size(), 2u);
    // With true, undoOrRedo brings Jump back, and the count returns to three.
    EXPECT_EQ(commands.undoOrRedo(document, true), Outcome::Changed);
    EXPECT_EQ(document.root->children().size(), 3u);
}

// The clipboard holds the node itself: once it is gone, a paste only beeps.
TEST_F(EditCommandsTest, PastingAGoneNodeBeeps)
{
    commands.copy(at(0, 0, 0));
    EXPECT_EQ(commands.remove(document, at(0, 0, 0)), Outcome::Changed);
    // Clearing the history leaves no undo step that could bring the cheat back before the paste.
    document.history.clear();
    EXPECT_EQ(commands.paste(document, at(0, 0), 0), Outcome::Unchanged);
    EXPECT_EQ(prompter.beeps, 1);
}

// A paste from another console's document keeps its codes and says how many are not
// valid for the console pasted into, and where.
TEST_F(EditCommandsTest, APasteSaysHowManyCodesAreNotValidForTheConsole)
{
    // Replaces the fixture's tree: Race's version 1 holds two coded cheats, and Jump has no
    // versions.
    document.root = testing_support::treeFromOutline("Race\n  1\n    A [x] = 1234:56\n    B [x] = 1234:57\nJump\n");
    commands.copy(at(0));
    // The game lands right after Jump as Race (1). With 0 as the last argument the codes count as
    // valid, so there is no report.
    EXPECT_EQ(commands.paste(document, at(1), 0), Outcome::Changed); // valid codes here
    EXPECT_TRUE(commands.pasteReport().isEmpty());
    const QString report =
        QStringLiteral("貼り付けたコードのうち 2 個は スーパーファミコン/Super Nintendo Entertainment System "
                       "のコードとして正しくありません。");
    // With 1 as the last argument the same two codes are not valid. This copy, Race (2), is also
    // placed right after Jump, ahead of Race (1).
    EXPECT_EQ(commands.paste(document, at(1), 1), Outcome::Changed);
    EXPECT_EQ(commands.pasteReport(), report);
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("通知|") + report);
    // The details give each code that is not valid as a path from the root, one per line, with its
    // version under the reset CRC.
    EXPECT_EQ(prompter.details.last(), QStringLiteral("/Race (2)/CRC:00000000/A [x]\n/Race (2)/CRC:00000000/B [x]\n"));
    EXPECT_EQ(outline(), "Race\n  1\n    A [x] = 1234:56\n    B [x] = 1234:57\nJump\nRace (2)\n  00000000\n"
                         "    A [x] = 1234:56\n    B [x] = 1234:57\nRace (1)\n  00000000\n"
                         "    A [x] = 1234:56\n    B [x] = 1234:57\n");
}
