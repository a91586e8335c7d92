/*
 * Tests a model that mirrors a tree of nodes for Qt views, and the view built on it. Each test
 * builds the nodes from an indented outline and hands the root to the model. Most changes go
 * through an ActionHistory whose notifier forwards each change to onModelChanged, which is how the
 * model hears of edits, undos and redos. The checks read back what Qt sees: row counts, labels,
 * colours, icons, persistent indexes, emitted signals and drop decisions. The drag tests show a
 * real view and replace its drag loop with a script of drag events.
 */
#include "ActionHistory.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "QtPrinters.h"
#include "TreeRows.h"
#include "TreeText.h"
#include "TreeWalk.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QScrollBar>
#include <QIcon>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using model::Node;

namespace {

// Two spaces per level: the games Race and Jump, versions below them (labelled with a CRC:
// prefix), and under Race's first version the cheats A, B and C.
const std::string Tree = "Race\n"
                         "  11111111\n"
                         "    A [x]\n"
                         "    B [x]\n"
                         "    C [x]\n"
                         "  22222222\n"
                         "Jump\n"
                         "  33333333\n";

} // namespace

TEST(TreeModelTest, FollowsEditsUndosAndMovesUnderTheModelTester)
{
    const Node::Ptr root = testing_support::treeFromOutline(Tree);
    CodeTreeModel model;
    model.setRoot(root);
    // With Fatal reporting the tester checks each signal the model emits against what it reports
    // afterwards and stops at the first mismatch, so every execute, undo and redo below must be
    // announced exactly.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model::ActionHistory history;
    // Without this link the nodes would change but the model would never announce it.
    history.notifier = [&model](model::NotifyType type, const model::NotifyArg& arg) {
        model.onModelChanged(type, arg);
    };

    const QModelIndex race = model.index(0, 0);
    const QModelIndex version = model.index(0, 0, race);
    ASSERT_EQ(model.rowCount(version), 3);
    const Node::Ptr versionNode = model.nodeOf(version);

    // The version holds A,B,C; adding at row 1 gives A,New,B,C.
    history.execute(std::make_unique<model::AddAction>(versionNode, 1, model::makeCheat("New", "y")));
    // Moving row 0 to 3 puts A before C as the list stood before the move: New,B,A,C.
    history.execute(std::make_unique<model::MoveAction>(versionNode, 0, 3));
    history.execute(std::make_unique<model::EditAction>(versionNode->children()[0], model::makeCheat("Renamed", "z")));
    // The version under Jump; a persistent index, so it must turn invalid once Jump's removal is
    // announced.
    const QPersistentModelIndex removedVersion = model.index(0, 0, model.index(1, 0));
    // A group holding one removal, to check that grouped actions are announced like single ones.
    auto group = std::make_unique<model::ActionGroup>();
    group->add(std::make_unique<model::RemoveAction>(root, 1));
    history.execute(std::move(group));
    EXPECT_FALSE(removedVersion.isValid());

    auto labels = [&] {
        QStringList texts;
        for (int row = 0; row < model.rowCount(version); ++row)
            texts << model.index(row, 0, version).data().toString();
        return texts.join(QLatin1Char(','));
    };
    EXPECT_EQ(labels(), QStringLiteral("Renamed [z],B [x],A [x],C [x]"));
    // Only Race is left at the top.
    EXPECT_EQ(model.rowCount(), 1);
    // Undoes the four actions in reverse order, back to the outline as built.
    while (history.canUndo())
        history.undo();
    EXPECT_EQ(labels(), QStringLiteral("A [x],B [x],C [x]"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("Jump"));
    // Jump and its version come back with the same labels they had before the removal.
    EXPECT_EQ(model.index(0, 0, model.index(1, 0)).data().toString(), QStringLiteral("CRC:33333333"));
    // Redoing all replays the same four steps and must reach the same labels.
    while (history.canRedo())
        history.redo();
    EXPECT_EQ(labels(), QStringLiteral("Renamed [z],B [x],A [x],C [x]"));
}

TEST(TreeModelTest, DropsOnlyOnSiblingsThroughTheMimeEntryPoints)
{
    const Node::Ptr root = testing_support::treeFromOutline(Tree);
    CodeTreeModel model;
    model.setRoot(root);
    std::vector<std::tuple<Node*, int, int>> moves;
    // A drop only asks for a move through this signal; the model itself changes nothing, so the
    // requests are recorded here.
    QObject::connect(&model, &CodeTreeModel::moveRequested,
                     [&](const Node::Ptr& parent, int from, int to) { moves.emplace_back(parent.get(), from, to); });

    const QModelIndex version = model.index(0, 0, model.index(0, 0));
    const QModelIndex cheatC = model.index(2, 0, version);
    // The drag carries C, row 2 under the version.
    std::unique_ptr<QMimeData> dragged(model.mimeData({cheatC}));
    ASSERT_TRUE(dragged);

    // Onto A, a sibling of C, with row and column -1 (a drop on the item, not between rows):
    // accepted.
    EXPECT_TRUE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model.index(0, 0, version)));
    // Onto itself, onto its parent, or between rows of the parent: all refused.
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, cheatC));
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, version));
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, 0, 0, version));
    // Onto Jump, a game and not a sibling: refused, and no move is requested.
    EXPECT_FALSE(model.dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model.index(1, 0)));
    EXPECT_TRUE(moves.empty());

    EXPECT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model.index(0, 0, version)));
    ASSERT_EQ(moves.size(), 1u);
    // The request names the shared parent, C's row and the target's row: from 2 to 0.
    EXPECT_EQ(moves[0], std::make_tuple(model.nodeOf(version).get(), 2, 0));
}

TEST(TreeModelTest, BackgroundMarksModifiedThenDuplicateBranches)
{
    // A second Jump at the top, so that the first one is marked as a duplicate.
    const Node::Ptr root = testing_support::treeFromOutline(Tree + "Jump\n");
    root->markDuplicates();
    root->markDuplicateCrcs();
    // Race, its first version, then cheat B: only a cheat two levels below Race is flagged.
    root->children()[0]->children()[0]->children()[1]->setFlag(Node::Modified, true);
    CodeTreeModel model;
    model.setRoot(root);
    const QModelIndex race = model.index(0, 0);
    // Race shows the modified colour though only a cheat below it is flagged.
    EXPECT_EQ(race.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 220, 168));
    // The first Jump has the duplicate colour; the version below Race, which is neither, has no
    // background at all.
    EXPECT_EQ(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 120, 130));
    EXPECT_FALSE(model.index(1, 0, race).data(Qt::BackgroundRole).isValid());
    // Once Jump is also modified, the modified colour wins over the duplicate one.
    root->children()[1]->setFlag(Node::Modified, true);
    EXPECT_EQ(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 220, 168));
}

TEST(TreeModelTest, GamesAndVersionsShowWhetherTheyAreOpen)
{
    const Node::Ptr root = testing_support::treeFromOutline(Tree);
    CodeTreeModel model;
    model.setRoot(root);
    // The picture the view draws for an item shown open (the icon's On state) or closed.
    auto iconOf = [&](const QModelIndex& index, bool open) {
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        // Rendered at 16 by 16 so that two states can be compared pixel for pixel.
        return icon.pixmap(QSize(16, 16), QIcon::Normal, open ? QIcon::On : QIcon::Off).toImage();
    };
    const QModelIndex game = model.index(0, 0);
    const QModelIndex version = model.index(0, 0, game);
    const QModelIndex cheat = model.index(0, 0, version);
    EXPECT_NE(iconOf(game, true), iconOf(game, false));
    EXPECT_NE(iconOf(version, true), iconOf(version, false));
    EXPECT_NE(iconOf(game, false), iconOf(version, false));
    // A cheat has nothing to open, so its picture is the same in both states.
    EXPECT_EQ(iconOf(cheat, true), iconOf(cheat, false));
}

// A parent the view showed without rows (a game without versions) hears of its first
// child, so that the view gives it an expand button; the mirror stays consistent.
TEST(TreeModelTest, FirstChildOfAParentNeverExpandedIsAnnounced)
{
    // Empty is a game without versions; Race's version "1" has no cheats.
    const Node::Ptr root = testing_support::treeFromOutline("Race\n  1\nEmpty\n");
    CodeTreeModel model;
    model.setRoot(root);
    // A shown view makes the model tell Qt which rows exist; only those may be announced.
    QTreeView view;
    view.setModel(&model);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    model::ActionHistory history;
    history.notifier = [&model](model::NotifyType type, const model::NotifyArg& arg) {
        model.onModelChanged(type, arg);
    };
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    const Node::Ptr empty = root->children()[1];
    // Empty gains its first version: one rowsInserted, under Empty, at row 0.
    history.execute(std::make_unique<model::AddAction>(empty, 0, model::makeVersion("2", "")));
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][0].value<QModelIndex>(), model.itemOf(empty.get()));
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(model.rowCount(model.itemOf(empty.get())), 1);

    // Under a parent whose own parent was never shown, nothing is announced.
    const Node::Ptr version = root->children()[0]->children()[0];
    // Race was never opened, so Qt knows nothing of its version, and a cheat added there raises no
    // signal.
    history.execute(std::make_unique<model::AddAction>(version, 0, model::makeCheat("c", "")));
    EXPECT_EQ(inserted.size(), 1);
    // Once all is open the view asks for the rows and finds the added cheat.
    view.expandAll();
    EXPECT_EQ(model.rowCount(model.itemOf(version.get())), 1);
    history.undo();
    history.undo();
    // Created only after both undos, the tester checks the model as it now stands, and every
    // signal from here on.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(model.itemOf(empty.get())), 0);
}

// Edits before, among and after the rows Qt knows are announced so that the rows stay the
// tree's; an index follows its row, and the rows an item shows below itself when all is
// open are counted from the rows as Qt knows them.
TEST(TreeModelTest, FollowsEditsAndCountsTheRowsBelow)
{
    // Four games; only G1 has a version, with the cheats a and b.
    const Node::Ptr root = testing_support::treeFromOutline("G0\nG1\n  11111111\n    a [x]\n    b [x]\nG2\nG3\n");
    CodeTreeModel model;
    model.setRoot(root);
    model::ActionHistory history;
    history.notifier = [&model](model::NotifyType type, const model::NotifyArg& arg) {
        model.onModelChanged(type, arg);
    };
    const auto shown = [&] {
        QStringList titles;
        for (int row = 0; row < model.rowCount(); ++row)
            titles << model.index(row, 0).data().toString();
        return titles.join(QLatin1Char(','));
    };
    EXPECT_EQ(shown(), QStringLiteral("G0,G1,G2,G3"));
    // G2 at row 2; the steps shift it to 3, back to 2, to 3, and again to 2, where it must end.
    QPersistentModelIndex kept = model.index(2, 0); // follows its row through every announced change

    struct Step {
        const char* what;
        std::function<void()> run;
        const char* shownAfter;
    };
    // Move 0 to 6 with six rows sends G0 past the last; move 4 to 0 lifts N to the top.
    const Step steps[] = {
        {"add at the end", [&] { history.execute(std::make_unique<model::AddAction>(root, 4, model::makeGame("N"))); },
         "G0,G1,G2,G3,N"},
        {"add among them", [&] { history.execute(std::make_unique<model::AddAction>(root, 1, model::makeGame("M"))); },
         "G0,M,G1,G2,G3,N"},
        {"move to the end", [&] { history.execute(std::make_unique<model::MoveAction>(root, 0, 6)); },
         "M,G1,G2,G3,N,G0"},
        {"move up", [&] { history.execute(std::make_unique<model::MoveAction>(root, 4, 0)); }, "N,M,G1,G2,G3,G0"},
        {"remove the last", [&] { history.execute(std::make_unique<model::RemoveAction>(root, 5)); }, "N,M,G1,G2,G3"},
        {"remove among them", [&] { history.execute(std::make_unique<model::RemoveAction>(root, 1)); }, "N,G1,G2,G3"},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(shown(), QString::fromLatin1(step.shownAfter)) << step.what;
    }
    EXPECT_EQ(kept.row(), 2);
    EXPECT_EQ(kept.data().toString(), QStringLiteral("G2"));

    // After the steps, root child 1 is G1.
    const QModelIndex game = model.itemOf(root->children()[1].get());
    const auto rowsBelow = [](const QModelIndex& index) { return index.data(TreeRows::RowsBelowRole).toInt(); };
    // All open, G1 has its version and two cheats below it: 3.
    EXPECT_EQ(rowsBelow(game), 3);
    // The cheat a has nothing below it.
    EXPECT_EQ(rowsBelow(model.index(0, 0, model.index(0, 0, game))), 0);
    const Node::Ptr version = root->children()[1]->children()[0];
    // A third cheat under the version raises G1's count from 3 to 4.
    history.execute(std::make_unique<model::AddAction>(version, 2, model::makeCheat("c", "")));
    EXPECT_EQ(rowsBelow(game), 4);
    // N, a game without versions, has nothing below it.
    EXPECT_EQ(rowsBelow(model.index(0, 0)), 0);
}

namespace {

// A view whose drag loop is a script of drag events, as the platform would send them.
struct ScriptedDragView : CCodeTreeView {
    // Runs in place of the platform's drag loop; it must be set before startDrag, since calling an
    // empty std::function throws.
    std::function<void()> duringDrag;
    using CCodeTreeView::startDrag;
    using CCodeTreeView::stepDragScroll;

protected:
    // startDrag returns once the script has run, without a real drag.
    void runDrag(Qt::DropActions) override { duringDrag(); }
};

} // namespace

// While an item is dragged over a sibling, a line marks the top of that sibling (where the
// item would land), not a box around it; over anything else there is no mark.
TEST(TreeModelTest, DragOverASiblingDrawsAnInsertionLine)
{
    const Node::Ptr root = testing_support::treeFromOutline(Tree);
    CodeTreeModel model;
    ScriptedDragView view;
    view.setCodeModel(&model);
    model.setRoot(root);
    view.expandAll();
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Qt's own drop indicator is off; the view draws its insertion mark instead.
    EXPECT_FALSE(view.showDropIndicator());

    const QModelIndex race = model.index(0, 0);
    const QModelIndex jump = model.index(1, 0);
    const QModelIndex version = model.index(0, 0, race);
    // Race is the item dragged.
    view.setCurrentIndex(race);
    // Enters and moves to the centre of the given row, returning the mark then drawn and whether
    // the move was accepted.
    auto moveOver = [&](const QModelIndex& index) {
        std::unique_ptr<QMimeData> data(model.mimeData({race}));
        QDragEnterEvent enter(view.visualRect(index).center(), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(view.visualRect(index).center(), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &move);
        return std::make_pair(view.insertionMark(), move.isAccepted());
    };
    std::pair<QRect, bool> overSibling;
    std::pair<QRect, bool> overChild;
    QColor drawn;
    // All moves happen inside the view's own drag, the only time it takes drops.
    view.duringDrag = [&] {
        overSibling = moveOver(jump);
        // The painted pixel at the centre of the mark, taken while the drag is still on.
        drawn = view.viewport()->grab().toImage().pixelColor(overSibling.first.center());
        overChild = moveOver(version);
    };
    view.startDrag(Qt::MoveAction);
    const QRect row = view.visualRect(jump);
    EXPECT_TRUE(overSibling.second);
    // The line is 2 pixels tall from one pixel above Jump's row: it lies on the boundary above
    // Jump.
    EXPECT_EQ(overSibling.first.top(), row.top() - 1);
    EXPECT_EQ(overSibling.first.height(), 2);
    EXPECT_GE(overSibling.first.width(), row.width());
    EXPECT_EQ(drawn, view.palette().color(QPalette::Text));
    // The version is Race's child, not its sibling: refused, and no line.
    EXPECT_FALSE(overChild.second);
    EXPECT_TRUE(overChild.first.isEmpty());
    // The mark is cleared once the drag is over.
    EXPECT_TRUE(view.insertionMark().isEmpty());

    // Outside a drag of its own the view takes nothing dragged in.
    EXPECT_FALSE(moveOver(jump).second);
}

// Near the bottom edge the view scrolls one row a tick however long the drag stays there,
// the insertion line following the row under the cursor; away from the edge it stops. The
// drag picture hangs above the cursor where below would leave the view.
TEST(TreeModelTest, DraggingNearAnEdgeScrollsOneRowATick)
{
    // Forty closed games, one row each, far more than a 200 pixel view shows.
    std::string outline;
    for (int game = 0; game < 40; ++game)
        outline += "Game " + std::to_string(game) + "\n  " + std::to_string(game + 1) + "\n";
    const Node::Ptr root = testing_support::treeFromOutline(outline);
    CodeTreeModel model;
    ScriptedDragView view;
    view.setCodeModel(&model);
    model.setRoot(root);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QModelIndex first = model.index(0, 0);
    view.setCurrentIndex(first);
    // Two pixels above the bottom edge, inside the band that scrolls.
    const QPoint nearBottom(50, view.viewport()->height() - 2);
    const QPoint middle(50, view.viewport()->height() / 2);
    auto moveTo = [&](const QPoint& point) {
        std::unique_ptr<QMimeData> data(model.mimeData({first}));
        QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(point, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &move);
    };
    std::vector<int> scrolled;
    bool scrollingInTheMiddle = true;
    QModelIndex markedRow;
    view.duringDrag = [&] {
        moveTo(nearBottom);
        // Each tick scrolls one row, so the bar reads 1,2,3,4,5 and does not speed up.
        for (int tick = 0; tick < 5; ++tick) {
            view.stepDragScroll();
            scrolled.push_back(view.verticalScrollBar()->value());
        }
        // Two pixels below the line's centre is the row the line sits on top of, which must be the
        // row under the cursor.
        markedRow = view.indexAt(view.insertionMark().center() + QPoint(0, 2));
        moveTo(middle);
        // Away from the edge the scrolling must have stopped.
        scrollingInTheMiddle = view.isDragScrolling();
    };
    view.startDrag(Qt::MoveAction);
    EXPECT_EQ(scrolled, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(markedRow, view.indexAt(nearBottom));
    EXPECT_FALSE(scrollingInTheMiddle);
    EXPECT_FALSE(view.isDragScrolling());

    const QSize picture = view.dragImage(first).deviceIndependentSize().toSize();
    view.verticalScrollBar()->setValue(0);
    // For the top row the hot spot lies above the picture, so the picture hangs below the cursor.
    EXPECT_LT(view.dragHotSpot(model.index(0, 0), picture).y(), 0);
    const QModelIndex lastShown = view.indexAt(QPoint(50, view.viewport()->height() - 2));
    // For the last row shown it lies below the picture, so the picture hangs above the cursor and
    // stays in the view.
    EXPECT_GT(view.dragHotSpot(lastShown, picture).y(), picture.height());
}
