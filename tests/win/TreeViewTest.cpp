#include "ActionHistory.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "QtPrinters.h"
#include "TreeText.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using model::Node;

namespace {

const std::string Tree = "Race\n"
                         "  11111111\n"
                         "    A [x]\n"
                         "    B [x]\n"
                         "  22222222\n"
                         "    C [x]\n"
                         "Jump\n"
                         "  33333333\n"
                         "Empty\n";

struct TreeViewTest : testing::Test {
    void show(const std::string& outline)
    {
        root = testing_support::treeFromOutline(outline);
        model = std::make_unique<CodeTreeModel>();
        view = std::make_unique<CCodeTreeView>();
        view->setCodeModel(model.get());
        model->setRoot(root);
        view->resize(300, 200);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QModelIndex at(const std::string& path) const { return model->itemOf(nodeAt(path).get()); }
    Node::Ptr nodeAt(const std::string& path) const
    {
        Node::Ptr node = root;
        std::size_t start = 0;
        while (start < path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            node = node->children()[std::stoul(path.substr(start, end - start))];
            start = end + 1;
        }
        return node;
    }
    // The labels of the rows in the viewport, top to bottom, as a click would find them.
    QString rowsShown() const
    {
        QStringList labels;
        for (int y = 1; y < view->viewport()->height(); y += view->visualRect(model->index(0, 0)).height()) {
            const QModelIndex index = view->indexAt(QPoint(100, y));
            if (index.isValid())
                labels << index.data().toString();
        }
        return labels.join(QLatin1Char('|'));
    }
    void key(Qt::Key key) { QTest::keyClick(view.get(), key); }
    QString current() const { return view->currentIndex().data().toString(); }

    Node::Ptr root;
    std::unique_ptr<CodeTreeModel> model;
    std::unique_ptr<CCodeTreeView> view;
};

} // namespace

// The keys of a tree: right opens an item and then steps into it, left closes it and then
// steps out, + - and * open, close and open with everything below.
TEST_F(TreeViewTest, KeysOpenCloseAndMoveAsInATree)
{
    show(Tree);
    ASSERT_TRUE(view->style()->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, view.get()));
    view->setCurrentIndex(at("0"));
    struct Step {
        Qt::Key key;
        const char* current;
        const char* shown;
    };
    const Step steps[] = {
        {Qt::Key_Right, "Race", "Race|CRC:11111111|CRC:22222222|Jump|Empty"},
        {Qt::Key_Right, "CRC:11111111", "Race|CRC:11111111|CRC:22222222|Jump|Empty"},
        {Qt::Key_Plus, "CRC:11111111", "Race|CRC:11111111|A [x]|B [x]|CRC:22222222|Jump|Empty"},
        {Qt::Key_Down, "A [x]", "Race|CRC:11111111|A [x]|B [x]|CRC:22222222|Jump|Empty"},
        {Qt::Key_Left, "CRC:11111111", "Race|CRC:11111111|A [x]|B [x]|CRC:22222222|Jump|Empty"},
        {Qt::Key_Left, "CRC:11111111", "Race|CRC:11111111|CRC:22222222|Jump|Empty"},
        {Qt::Key_Left, "Race", "Race|CRC:11111111|CRC:22222222|Jump|Empty"},
        {Qt::Key_Minus, "Race", "Race|Jump|Empty"},
        {Qt::Key_Asterisk, "Race", "Race|CRC:11111111|A [x]|B [x]|CRC:22222222|C [x]|Jump|Empty"},
        {Qt::Key_End, "Empty", "Race|CRC:11111111|A [x]|B [x]|CRC:22222222|C [x]|Jump|Empty"},
        {Qt::Key_Right, "Empty", "Race|CRC:11111111|A [x]|B [x]|CRC:22222222|C [x]|Jump|Empty"},
        {Qt::Key_PageUp, "Race", "Race|CRC:11111111|A [x]|B [x]|CRC:22222222|C [x]|Jump|Empty"},
        {Qt::Key_Up, "Race", "Race|CRC:11111111|A [x]|B [x]|CRC:22222222|C [x]|Jump|Empty"},
    };
    for (const Step& step : steps) {
        key(step.key);
        EXPECT_EQ(current(), QString::fromUtf8(step.current)) << QTest::toString(QKeySequence(step.key));
        EXPECT_EQ(rowsShown(), QString::fromUtf8(step.shown)) << QTest::toString(QKeySequence(step.key));
    }
}

// A click on an item's arrow opens or closes it and leaves the selection; a double click
// on the item selects it and opens or closes it.
TEST_F(TreeViewTest, ClicksOnTheArrowAndDoubleClicksOpenAndClose)
{
    show(Tree);
    const QRect race = view->visualRect(at("0"));
    const QPoint arrow(race.left() - view->style()->pixelMetric(QStyle::PM_TreeViewIndentation) / 2, race.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_EQ(rowsShown(), QStringLiteral("Race|CRC:11111111|CRC:22222222|Jump|Empty"));
    EXPECT_FALSE(view->currentIndex().isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_EQ(rowsShown(), QStringLiteral("Race|Jump|Empty"));

    const QPoint jump = view->visualRect(at("1")).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, jump);
    EXPECT_EQ(current(), QStringLiteral("Jump"));
    EXPECT_EQ(rowsShown(), QStringLiteral("Race|Jump|CRC:33333333|Empty"));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, jump);
    EXPECT_EQ(rowsShown(), QStringLiteral("Race|Jump|Empty"));
    // Nothing to open on a game without versions.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at("2")).center());
    EXPECT_EQ(current(), QStringLiteral("Empty"));
    EXPECT_FALSE(view->isExpanded(at("2")));
}

// A selected row is marked across the whole row, the arrow's column too.
TEST_F(TreeViewTest, TheSelectionSpansTheRow)
{
    show(Tree);
    view->setCurrentIndex(at("1"));
    const QRect row = view->visualRect(at("1"));
    const QImage painted = view->viewport()->grab().toImage();
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = view->palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor left = painted.pixelColor(1, row.center().y());
    EXPECT_TRUE(left == highlight || left == inactive) << left.name().toStdString();
    EXPECT_EQ(painted.pixelColor(1, view->visualRect(at("0")).center().y()), view->palette().color(QPalette::Base));
}

// Far down a long list: the row is shown and found where it is drawn, the scroll range
// covers every row, and End and Home reach both ends.
TEST_F(TreeViewTest, ShowsARowFarDownWhereAClickFindsIt)
{
    std::string games;
    for (int game = 0; game < 5000; ++game)
        games += "G" + std::to_string(game) + "\n";
    show(games + "Last\n  44444444\n");
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_EQ(bar->maximum() + bar->pageStep(), 5001);
    key(Qt::Key_End);
    EXPECT_EQ(current(), QStringLiteral("Last"));
    EXPECT_EQ(bar->value(), bar->maximum());
    const QModelIndex last = at("5000/0");
    view->setCurrentIndex(last);
    view->scrollTo(last);
    const QRect row = view->visualRect(last);
    EXPECT_TRUE(view->viewport()->rect().contains(row)) << row.top();
    EXPECT_EQ(view->indexAt(row.center()), last);
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    EXPECT_EQ(view->verticalScrollBar()->maximum() + view->verticalScrollBar()->pageStep(), 5002);
    key(Qt::Key_Home);
    EXPECT_EQ(current(), QStringLiteral("G0"));
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

// Typing finds the next shown row that starts with the text, whatever its level; letters
// typed in quick succession add up, and one letter typed again steps on; * opens the
// current item and is no letter of the search.
TEST_F(TreeViewTest, TypingFindsTheNextShownRow)
{
    show(Tree);
    view->expandAll();
    view->collapse(at("0/1"));
    view->setCurrentIndex(at("0"));
    const int interval = QApplication::keyboardInputInterval();
    const std::pair<const char*, const char*> steps[] = {
        {"c", "CRC:11111111"},   {"c", "CRC:22222222"}, {"c", "CRC:33333333"}, {"b", "B [x]"}, {"cr", "CRC:22222222"},
        {"ccc", "CRC:22222222"}, {"x", "CRC:22222222"}, {"e", "Empty"},        {"r", "Race"},  {"c*c", "CRC:22222222"},
    };
    for (const auto& [typed, found] : steps) {
        // The first letter starts a search, the others follow it quickly.
        const QString letters = QString::fromLatin1(typed);
        QApplication::setKeyboardInputInterval(0);
        QTest::keyClicks(view.get(), letters.left(1));
        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClicks(view.get(), letters.mid(1));
        EXPECT_EQ(current(), QString::fromUtf8(found)) << typed;
    }
    QApplication::setKeyboardInputInterval(interval);
}

// Assistive technologies see a tree of the shown rows, with their labels and states, and
// the current row as the focused one.
TEST_F(TreeViewTest, AssistiveTechnologiesSeeTheShownRows)
{
    show(Tree);
    QAccessible::setActive(true);
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    const auto labels = [&] {
        QStringList texts;
        for (int row = 0; row < tree->childCount(); ++row)
            texts << tree->child(row)->text(QAccessible::Name);
        return texts.join(QLatin1Char('|'));
    };
    EXPECT_EQ(labels(), QStringLiteral("Race|Jump|Empty"));
    EXPECT_TRUE(tree->child(0)->state().collapsed);
    EXPECT_FALSE(tree->child(2)->state().expandable);

    view->expand(at("0"));
    EXPECT_EQ(labels(), QStringLiteral("Race|CRC:11111111|CRC:22222222|Jump|Empty"));
    QAccessibleInterface* race = tree->child(0);
    EXPECT_TRUE(race->state().expanded);
    EXPECT_EQ(tree->indexOfChild(tree->child(3)), 3);
    EXPECT_EQ(tree->childAt(race->rect().center().x(), race->rect().center().y()), race);
    EXPECT_EQ(race->parent(), tree);

    // Moving the current row keeps the rows made so far: a screen reader's hold on them stays good.
    const QAccessible::Id raceId = QAccessible::uniqueId(race);
    view->setFocus();
    view->setCurrentIndex(at("1"));
    QTest::keyClick(view.get(), Qt::Key_Down);
    ASSERT_TRUE(tree->focusChild());
    EXPECT_EQ(tree->focusChild()->text(QAccessible::Name), QStringLiteral("Empty"));
    EXPECT_TRUE(tree->focusChild()->state().selected);
    EXPECT_EQ(QAccessible::accessibleInterface(raceId), tree->child(0));
    QAccessible::setActive(false);
}

// Expand all opens every item with rows at once, and the ones given rows later; the scroll
// range covers every row, End reaches the last one, and items closed since stay closed
// through edits and are what the view reports as different.
TEST_F(TreeViewTest, ExpandAllShowsEveryRowThroughEdits)
{
    std::string cheats = "G\n  11111111\n";
    for (int cheat = 0; cheat < 110; ++cheat)
        cheats += "    c" + std::to_string(cheat) + " [x]\n";
    show(cheats + Tree);
    model::ActionHistory history;
    history.notifier = [this](model::NotifyType type, const model::NotifyArg& arg) {
        model->onModelChanged(type, arg);
    };
    view->expandAll();
    QScrollBar* bar = view->verticalScrollBar();
    const auto rows = [this] { return view->shownRowCount(); };
    EXPECT_EQ(rows(), 112 + 9);
    EXPECT_EQ(bar->maximum() + bar->pageStep(), rows());
    EXPECT_TRUE(view->allExpanded());
    key(Qt::Key_End);
    EXPECT_EQ(current(), QStringLiteral("Empty"));
    EXPECT_EQ(bar->value(), bar->maximum());

    view->collapse(at("0/0"));
    EXPECT_EQ(rows(), 2 + 9);
    EXPECT_EQ(view->toggledItems(), QModelIndexList{at("0/0")});
    history.execute(std::make_unique<model::AddAction>(nodeAt("3"), 0, model::makeVersion("55555555", "")));
    EXPECT_TRUE(view->isExpanded(at("3")));
    EXPECT_FALSE(view->isExpanded(at("0/0")));
    EXPECT_EQ(rows(), 2 + 10);
    EXPECT_EQ(view->indexAtShownRow(rows() - 1), at("3/0"));
    view->collapseAll();
    EXPECT_FALSE(view->allExpanded());
    EXPECT_EQ(rows(), 4);
}

// A label wider than the view shows whole in a tooltip; one that fits shows none.
TEST_F(TreeViewTest, ALabelCutShortShowsWholeInATooltip)
{
    const std::string title = "Super Long Adventure of the Endless Title, Deluxe Edition & <More>";
    show(title + "\nShort\n");
    struct Case {
        const char* path;
        QString tip;
    };
    const Case cases[] = {
        {"1", QString()},
        {"0", QStringLiteral("<p>%1</p>").arg(QString::fromStdString(title).toHtmlEscaped())},
    };
    for (const Case& test : cases) {
        const QPoint at = view->visualRect(this->at(test.path)).center();
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), test.tip) << test.path;
    }
}

// The drag picture is small and translucent, and lies beside the cursor, below the line
// that marks where the item would land.
TEST_F(TreeViewTest, TheDragImageLeavesTheInsertionLineInSight)
{
    show(Tree);
    const QImage image = view->dragImage(at("0")).toImage();
    EXPECT_LE(image.height() / image.devicePixelRatio(), view->visualRect(at("0")).height());
    EXPECT_LE(image.width() / image.devicePixelRatio(), 240);
    EXPECT_LT(qAlpha(image.pixel(image.width() - 1, image.height() / 2)), 255);
    EXPECT_GT(CCodeTreeView::dragImageOffset().y(), 0); // its top is below the cursor
    EXPECT_GT(CCodeTreeView::dragImageOffset().x(), 0);
}
