/*
 * Tests TreeRows, which lists the rows a tree view would show over an item model, given which
 * items are expanded. Each test fills a QStandardItemModel from an outline, sets it as the model,
 * opens or closes items, and compares the rows shown, each one read with indexAt and found back
 * with rowOf. Changes are made on the model directly and then reported with modelChanged, after
 * which the rows and the remembered expansions must follow them.
 */
#include "TreeRows.h"

#include <QStandardItemModel>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A tree given as an outline, two spaces per level.
void fill(QStandardItemModel& model, const QStringList& lines)
{
    // The stack of open parents; entry 0 is the invisible root, entry n the last item seen at
    // depth n-1.
    QList<QStandardItem*> parents{model.invisibleRootItem()};
    for (const QString& line : lines) {
        // Leading spaces over two: "    x" has 5 characters, 1 once trimmed, so depth 2.
        const int depth = static_cast<int>((line.size() - line.trimmed().size()) / 2);
        // Drops the parents deeper than this line: after "    y" the stack is root,A,a1,y, and "
        // a2" cuts it to root,A, so a2 goes under A.
        parents.resize(depth + 1);
        auto* item = new QStandardItem(line.trimmed());
        parents.back()->appendRow(item);
        parents.append(item);
    }
}

const QStringList Outline{"A", "  a1", "    x", "    y", "  a2", "    w", "B", "C", "  c1", "    z"};

QModelIndex find(const QStandardItemModel& model, const QString& text)
{
    const QModelIndexList found =
        model.match(model.index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    // An invalid index for a text not in the model.
    return found.isEmpty() ? QModelIndex() : found.front();
}

// What the rows show, row by row, as indexAt() gives them; each row found back by rowOf().
QString shown(const TreeRows& rows)
{
    QStringList texts;
    for (int row = 0; row < rows.count(); ++row) {
        const QModelIndex index = rows.indexAt(row);
        const int back = rows.rowOf(index);
        // A row that rowOf maps elsewhere shows as "?" and the row given back, so that the
        // comparison fails visibly.
        texts << (back == row ? index.data().toString() : QStringLiteral("?%1").arg(back));
    }
    // Rows outside 0 to count-1 must give no index.
    if (rows.indexAt(rows.count()).isValid() || rows.indexAt(-1).isValid())
        texts << QStringLiteral("past the end");
    return texts.join(QLatin1Char(' '));
}

} // namespace

TEST(TreeRowsTest, ShowsTheChildrenOfExpandedItemsWhoseAncestorsAreExpanded)
{
    QStandardItemModel model;
    fill(model, Outline);
    struct Case {
        QStringList expanded;
        const char* shown;
        const char* hidden; // an item not shown
    };
    // Expanding an item under a closed one is remembered but hides its children; the order of
    // expanding does not matter.
    const Case cases[] = {
        {{}, "A B C", "a1"},
        {{"A"}, "A a1 a2 B C", "x"},
        {{"a1"}, "A B C", "a1"}, // remembered, but A is closed
        {{"A", "a1"}, "A a1 x y a2 B C", "w"},
        {{"A", "a2", "C"}, "A a1 a2 w B C c1", "x"},
        {{"C", "c1", "A", "a1", "a2"}, "A a1 x y a2 w B C c1 z", ""},
        {{"c1", "C"}, "A B C c1 z", "a2"},
    };
    for (const Case& test : cases) {
        TreeRows rows;
        rows.setModel(&model);
        for (const QString& text : test.expanded)
            EXPECT_TRUE(rows.setExpanded(find(model, text), true)) << text.toStdString();
        EXPECT_EQ(shown(rows), QString::fromLatin1(test.shown)) << test.expanded.join(',').toStdString();
        // An empty text means every item is shown.
        if (*test.hidden) {
            EXPECT_EQ(rows.rowOf(find(model, QString::fromLatin1(test.hidden))), -1) << test.hidden;
        }
    }
}

TEST(TreeRowsTest, ExpandsOnlyItemsWithChildrenAndCollapses)
{
    QStandardItemModel model;
    fill(model, Outline);
    TreeRows rows;
    rows.setModel(&model);
    // B has no children, so it cannot be expanded, and nothing changes.
    EXPECT_FALSE(rows.setExpanded(find(model, "B"), true));
    EXPECT_FALSE(rows.isExpanded(find(model, "B")));
    // B is skipped here too; A and a2 open.
    rows.expand({find(model, "A"), find(model, "B"), find(model, "a2")});
    EXPECT_EQ(shown(rows), QStringLiteral("A a1 a2 w B C"));
    EXPECT_FALSE(rows.setExpanded(find(model, "A"), true)); // already
    EXPECT_TRUE(rows.setExpanded(find(model, "A"), false));
    EXPECT_EQ(shown(rows), QStringLiteral("A B C"));
    // Reopening A shows a2 open again, as it was left.
    EXPECT_TRUE(rows.setExpanded(find(model, "A"), true)); // a2 was kept open
    EXPECT_EQ(shown(rows), QStringLiteral("A a1 a2 w B C"));
    rows.collapseAll();
    EXPECT_EQ(shown(rows), QStringLiteral("A B C"));
}

// Expanded items follow their rows through insertions and removals; an item removed, or
// left without children, is expanded no more.
TEST(TreeRowsTest, FollowsTheModelsChanges)
{
    QStandardItemModel model;
    fill(model, Outline);
    TreeRows rows;
    rows.setModel(&model);
    rows.expand({find(model, "A"), find(model, "a1"), find(model, "C"), find(model, "c1")});
    ASSERT_EQ(shown(rows), QStringLiteral("A a1 x y a2 B C c1 z"));

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* shown;
    };
    const Step steps[] = {
        {"insert before A", [&] { model.insertRow(0, new QStandardItem(QStringLiteral("N"))); },
         "N A a1 x y a2 B C c1 z"},
        {"insert into a1", [&] { model.itemFromIndex(find(model, "a1"))->insertRow(1, new QStandardItem("v")); },
         "N A a1 x v y a2 B C c1 z"},
        {"remove a1", [&] { model.removeRow(0, find(model, "A")); }, "N A a2 B C c1 z"},
        {"empty c1", [&] { model.removeRow(0, find(model, "c1")); }, "N A a2 B C c1"},
        {"refill c1", [&] { model.itemFromIndex(find(model, "c1"))->appendRow(new QStandardItem("q")); },
         "N A a2 B C c1"},
        {"remove C", [&] { model.removeRow(3); }, "N A a2 B"},
    };
    for (const Step& step : steps) {
        step.change();
        rows.modelChanged();
        EXPECT_EQ(shown(rows), QString::fromLatin1(step.shown)) << step.what;
    }
}

// After expanding all, every item with children is open, the ones that gain children later
// too; the items closed since are the exceptions and hide what is below them.
TEST(TreeRowsTest, ExpandAllKeepsTheItemsClosedSince)
{
    QStandardItemModel model;
    fill(model, Outline);
    struct Case {
        QStringList collapsed;
        const char* shown;
    };
    const Case cases[] = {
        {{}, "A a1 x y a2 w B C c1 z"}, {{"a1"}, "A a1 a2 w B C c1 z"},        {{"a1", "a2"}, "A a1 a2 B C c1 z"},
        {{"a1", "A"}, "A B C c1 z"},    {{"c1", "B"}, "A a1 x y a2 w B C c1"},
    };
    for (const Case& test : cases) {
        TreeRows rows;
        rows.setModel(&model);
        rows.expandAll();
        for (const QString& text : test.collapsed)
            rows.setExpanded(find(model, text), false);
        EXPECT_EQ(shown(rows), QString::fromLatin1(test.shown)) << test.collapsed.join(',').toStdString();
        // B has no children, so closing it records no exception: two collapsed, one of them B,
        // gives one.
        EXPECT_EQ(rows.exceptions().size(), test.collapsed.size() - test.collapsed.contains("B"));
    }

    TreeRows rows;
    rows.setModel(&model);
    rows.expandAll();
    rows.setExpanded(find(model, "a1"), false);
    // B gets its first child after expanding all and shows it open.
    model.itemFromIndex(find(model, "B"))->appendRow(new QStandardItem(QStringLiteral("b1")));
    rows.modelChanged();
    EXPECT_EQ(shown(rows), QStringLiteral("A a1 a2 w B b1 C c1 z"));
    // Reopening a1 removes the only exception.
    EXPECT_TRUE(rows.setExpanded(find(model, "a1"), true));
    EXPECT_TRUE(rows.exceptions().isEmpty());
    // collapseAll also ends expanding all: only the top rows are left.
    rows.collapseAll();
    EXPECT_EQ(shown(rows), QStringLiteral("A B C"));
}
