// The editor's tree: search, expansion, the context menu, clicks and keys on rows.
#include "EditorFixture.h"

#include "CodeEdit.h"
#include "CodeFileWriter.h"
#include "CommandId.h"
#include "QtText.h"
#include "TreeText.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QContextMenuEvent>
#include <QTimer>
#include <QToolButton>

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;
using testing_support::readBytes;

TEST_F(EditorTest, SearchStepsThroughMatchesAndWraps)
{
    writeCodeFile("codes-fc.xml", "Alpha ABC\n  1\n    abc one [x]\nBeta\n  2\n    No [x]\n    Last abc [x]\n");
    openFolder();
    frame->searchBox()->setText(QStringLiteral("aBc"));
    QTest::keyClick(frame->searchBox(), Qt::Key_Return);
    QStringList visited;
    visited << frame->treeView()->currentIndex().data().toString();
    for (int i = 0; i < 3; ++i) {
        frame->runCommand(CmdFindNext);
        visited << frame->treeView()->currentIndex().data().toString();
    }
    EXPECT_EQ(visited, QStringList({QStringLiteral("Alpha ABC"), QStringLiteral("abc one [x]"),
                                    QStringLiteral("Last abc [x]"), QStringLiteral("Alpha ABC")}));

    frame->searchBox()->setText(QStringLiteral("beta"));
    frame->runCommand(CmdFindNext);
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Beta"));
    frame->searchBox()->setText(QStringLiteral("nothing"));
    frame->runCommand(CmdFindNext);
    EXPECT_EQ(prompter->beeps, 1);
}

TEST_F(EditorTest, ContextItemIsTheTargetWhileTheMenuIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(openRaceFileShown());
    ASSERT_TRUE(select({"Puzzle"}));
    frame->treeView()->expandAll();
    const QPoint at =
        frame->treeView()->visualRect(frame->treeModel()->itemOf(nodeAt({"Race", "CRC:1A2B3C4D (J)"}).get())).center();
    bool addCodeEnabled = false;
    QTimer::singleShot(0, frame.get(), [&] {
        addCodeEnabled = frame->action(CmdAddCode)->isEnabled();
        for (QAction* item : frame->treeContextMenu()->actions())
            if (item->data().toInt() == CmdAddCode)
                item->trigger();
        frame->treeContextMenu()->close();
    });
    QWidget* viewport = frame->treeView()->viewport();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    EXPECT_TRUE(addCodeEnabled);
    EXPECT_TRUE(nodeAt({"Race", "CRC:1A2B3C4D (J)", "新しいコード [User]"}));
    EXPECT_FALSE(frame->treeContextMenu()->actions().isEmpty());
    EXPECT_EQ(frame->treeContextMenu()->actions().front()->text(), QStringLiteral("ゲームの追加(&G)"));
}

TEST_F(EditorTest, ExpandCollapseAndViewToggles)
{
    writeCodeFile("codes-fc.xml", RaceFile + "Empty\n");
    openFolder();
    frame->show();
    frame->runCommand(CmdExpandAll);
    const CodeTreeModel& tree = *frame->treeModel();
    const QModelIndex race = tree.index(0, 0);
    const QModelIndex puzzle = tree.index(1, 0);
    EXPECT_TRUE(frame->treeView()->isExpanded(race));
    EXPECT_TRUE(frame->treeView()->isExpanded(tree.index(0, 0, race)));
    EXPECT_TRUE(frame->treeView()->isExpanded(puzzle));
    // What has nothing to show is left as it is: a version without cheats, a game without versions.
    EXPECT_FALSE(frame->treeView()->isExpanded(tree.index(0, 0, puzzle)));
    EXPECT_FALSE(frame->treeView()->isExpanded(tree.index(2, 0)));
    frame->runCommand(CmdCollapseAll);
    EXPECT_FALSE(frame->treeView()->isExpanded(race));

    frame->runCommand(CmdToggleToolBar);
    EXPECT_FALSE(frame->toolBar()->isVisible());
    EXPECT_FALSE(frame->action(CmdToggleToolBar)->isChecked());
    EXPECT_TRUE(frame->searchBox()->isVisible());
    EXPECT_TRUE(frame->menuBar()->isVisible());
    frame->runCommand(CmdToggleStatusBar);
    EXPECT_FALSE(frame->statusBar()->isVisible());
    frame->runCommand(CmdToggleToolBar);
    EXPECT_TRUE(frame->toolBar()->isVisible());
}

// Closing an item above the selected one selects it, as a platform tree does, and the
// pane follows. With input in the pane the question comes first: キャンセル keeps the
// selection and leaves the item open. Collapse all does the same with the top item.
TEST_F(EditorTest, CollapsingAboveTheSelectionSelectsTheClosedItem)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    frame->runCommand(CmdExpandAll);
    const auto indexAt = [this](const std::vector<std::string>& labels) {
        return frame->treeModel()->itemOf(nodeAt(labels).get());
    };
    const QModelIndex race = indexAt({"Race"});
    const QModelIndex version = indexAt({"Race", "CRC:1A2B3C4D (J)"});
    const QModelIndex speed = indexAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"});
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->treeView()->collapse(version);
    EXPECT_EQ(frame->treeView()->currentIndex(), version);
    EXPECT_FALSE(frame->treeView()->isExpanded(version));
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QString());

    frame->treeView()->expand(version);
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    prompter->messages.clear();
    prompter->answers = {QMessageBox::Cancel};
    frame->treeView()->collapse(version);
    EXPECT_EQ(prompter->messages, QStringList{QStringLiteral("確認|入力された値が保存されていません。保存しますか？")});
    EXPECT_EQ(frame->treeView()->currentIndex(), speed);
    EXPECT_TRUE(frame->treeView()->isExpanded(version));

    prompter->answers = {QMessageBox::No};
    frame->runCommand(CmdCollapseAll);
    EXPECT_EQ(frame->treeView()->currentIndex(), race);
    EXPECT_FALSE(frame->treeView()->isExpanded(race));
}

// A left click selects the row and shows it in the pane, as the arrow keys do; with
// unapplied input both ask first, and a refusal keeps the row that was shown.
TEST_F(EditorTest, ClicksAndKeysShowTheRowAfterAskingAboutPendingInput)
{
    ASSERT_NO_FATAL_FAILURE(openRaceFileShown());
    frame->runCommand(CmdExpandAll);
    clickRow({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"});
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("Lives"));
    EXPECT_TRUE(frame->action(CmdDelete)->isEnabled());

    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    prompter->messages.clear();
    prompter->answers = {QMessageBox::Cancel};
    clickRow({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"});
    ASSERT_EQ(prompter->messages.size(), 1);
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("確認|入力された値が保存されていません。保存しますか？"));
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("Lives"));
    const QModelIndex lives = frame->treeModel()->itemOf(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"}).get());
    EXPECT_EQ(frame->treeView()->currentIndex(), lives);
    EXPECT_TRUE(frame->treeView()->selectionModel()->isSelected(lives));

    // The keys ask the same, and a refusal leaves the shown row both current and selected.
    prompter->answers = {QMessageBox::Cancel};
    QTest::keyClick(frame->treeView(), Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(prompter->messages.size(), 2);
    EXPECT_EQ(frame->treeView()->currentIndex(), lives);
    EXPECT_EQ(frame->treeView()->selectionModel()->selectedIndexes(), QModelIndexList{lives});
}

// A right click opens the menu for the clicked row without selecting it (nor asking about
// unapplied input); on empty space the item commands are disabled.
TEST_F(EditorTest, RightClickActsOnTheClickedRowWithoutSelectingIt)
{
    ASSERT_NO_FATAL_FAILURE(openRaceFileShown());
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    const QModelIndex selected = frame->treeView()->currentIndex();
    const QModelIndex puzzle = frame->treeModel()->itemOf(nodeAt({"Puzzle"}).get());
    struct Click {
        QPoint at;
        std::map<int, bool> enabled;
    };
    const Click clicks[] = {
        {frame->treeView()->visualRect(puzzle).center(),
         {{CmdAddGame, true}, {CmdAddCrc, true}, {CmdEdit, true}, {CmdDelete, true}, {CmdAddCode, false}}},
        {QPoint(5, frame->treeView()->viewport()->height() - 5),
         {{CmdAddGame, true}, {CmdAddCrc, false}, {CmdDuplicate, false}, {CmdEdit, false}, {CmdDelete, false}}},
    };
    for (const Click& click : clicks) {
        std::map<int, bool> seen;
        QTimer::singleShot(0, frame.get(), [&] {
            for (QAction* action : frame->treeContextMenu()->actions())
                if (click.enabled.count(action->data().toInt()))
                    seen[action->data().toInt()] = action->isEnabled();
            frame->treeContextMenu()->close();
        });
        // What X11 sends for a right click: the press, the context menu request, the release.
        QWidget* viewport = frame->treeView()->viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, click.at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, click.at, viewport->mapToGlobal(click.at));
        QApplication::sendEvent(viewport, &request);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, click.at);
        EXPECT_EQ(seen, click.enabled) << click.at.x() << "," << click.at.y();
        EXPECT_EQ(frame->treeView()->currentIndex(), selected);
        EXPECT_TRUE(frame->treeView()->selectionModel()->isSelected(selected));
    }
    EXPECT_TRUE(prompter->messages.isEmpty());
    EXPECT_TRUE(frame->inputView()->IsModified());
}

// Find next after the tree changed under the search starts again from the top instead
// of stepping to a match that is gone.
TEST_F(EditorTest, FindNextAfterTheTreeChangedSearchesAgain)
{
    writeCodeFile("codes-fc.xml", "Alpha\n  1\n    abc one [x]\n    abc two [x]\nBeta abc\n");
    openFolder();
    frame->searchBox()->setText(QStringLiteral("abc"));
    QTest::keyClick(frame->searchBox(), Qt::Key_Return);
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("abc one [x]"));
    prompter->answers = {QMessageBox::Yes};
    frame->runCommand(CmdDelete);
    ASSERT_FALSE(nodeAt({"Alpha", "CRC:1", "abc one [x]"}));
    frame->runCommand(CmdFindNext);
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("abc two [x]"));
    frame->runCommand(CmdFindNext);
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Beta abc"));
    EXPECT_EQ(prompter->beeps, 0);
}

// With the keyboard only: Alt+Shift+Down and Up move the selected cheat among its
// siblings (saved so), Shift+F10 opens the context menu on it, and undo takes a move back.
TEST_F(EditorTest, ItemsMoveByKeyboardAndTheContextMenuOpensByKey)
{
    ASSERT_NO_FATAL_FAILURE(openRaceFileShown());
    frame->treeView()->viewport()->repaint();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->treeView()->setFocus();
    EXPECT_FALSE(frame->action(CmdMoveUp)->isEnabled());
    EXPECT_TRUE(frame->action(CmdMoveDown)->isEnabled());
    QTest::keyClick(frame->treeView(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(outline(), "Race\n  1A2B3C4D (J)\n    Lives [Bob] = 12345678 #PAR\n    Speed [Ann] = 1234:56\n"
                         "Puzzle\n  22222222\n");
    EXPECT_EQ(frame->treeModel()->nodeOf(frame->treeView()->currentIndex()),
              nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    EXPECT_FALSE(frame->action(CmdMoveDown)->isEnabled());
    QTest::keyClick(frame->treeView(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"),
              testing_support::codeFileOf("Race\n  1A2B3C4D (J)\n    Lives [Bob] = 12345678 #PAR\n"
                                          "    Speed [Ann] = 1234:56\nPuzzle\n  22222222\n"));
    QTest::keyClick(frame->treeView(), Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(frame->treeView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(outline(), "Race\n  1A2B3C4D (J)\n    Lives [Bob] = 12345678 #PAR\n    Speed [Ann] = 1234:56\n"
                         "Puzzle\n  22222222\n");

    bool menuShown = false;
    QTimer::singleShot(0, frame.get(), [&] {
        menuShown = frame->treeContextMenu()->isVisible();
        frame->treeContextMenu()->close();
    });
    QTest::keyClick(frame->treeView(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menuShown);
}

// Sorting orders a console's games by title, numbers by value and letter case aside,
// as one step of undo.
TEST_F(EditorTest, SortingGamesOrdersTitlesAndUndoRestores)
{
    const std::string before = "game 10\nGame 9\nalpha\nBeta\nGame 9\n";
    writeCodeFile("codes-fc.xml", before);
    openFolder();
    frame->runCommand(CmdSortGames);
    EXPECT_EQ(outline(), "alpha\nBeta\nGame 9\nGame 9\ngame 10\n");
    EXPECT_TRUE(frame->workspace().isModified(0));
    frame->runCommand(CmdUndo);
    EXPECT_EQ(outline(), before);
}

// A console switch shows the other console's tree where the user left it, or from its
// top the first time.
TEST_F(EditorTest, AConsoleSwitchComesBackToWhereTheUserWas)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    std::string many;
    for (int game = 0; game < 200; ++game)
        many += "Game " + std::to_string(game) + "\n";
    writeCodeFile("codes-sfc.xml", many);
    openFolder();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_TRUE(select({"Puzzle"}));
    frame->runCommand(CmdConsoleFirst + 1);
    EXPECT_EQ(frame->treeView()->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(frame->tree().selectedNode());
    ASSERT_TRUE(select({"Game 150"}));
    const int scrolled = frame->treeView()->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    frame->runCommand(CmdConsoleFirst);
    EXPECT_EQ(frame->tree().selectedNode(), nodeAt({"Puzzle"}));
    frame->runCommand(CmdConsoleFirst + 1);
    EXPECT_EQ(frame->tree().selectedNode(), nodeAt({"Game 150"}));
    EXPECT_EQ(frame->treeView()->verticalScrollBar()->value(), scrolled);
}
