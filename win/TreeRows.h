#pragma once

#include <QHash>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QSet>

#include <vector>

class QAbstractItemModel;

// The rows a tree view shows, top to bottom: every child of the root and of each expanded
// item whose ancestors are expanded too. Only the expanded items are kept, so a tree of
// millions of rows costs what its few expanded items cost, and a row's place is found by
// a binary search among its expanded siblings.
//
// The owner calls modelChanged() once the model's rows have changed; the counts are
// taken afresh when next asked for.
class TreeRows {
public:
    void setModel(const QAbstractItemModel* model);
    void modelChanged();

    bool isExpanded(const QModelIndex& index) const;
    // Whether the expansion changed. An item without children is never expanded.
    bool setExpanded(const QModelIndex& index, bool expanded);
    void expand(const QModelIndexList& items);
    void collapseAll();
    // The expanded items, in the order they were expanded.
    QModelIndexList expandedItems() const;

    int count() const;
    // The index shown at `row`, none past the end.
    QModelIndex indexAt(int row) const;
    // Where the index is shown, -1 when it is not (an ancestor is collapsed).
    int rowOf(const QModelIndex& index) const;
    static int depthOf(const QModelIndex& index);

private:
    // The rows of one expanded parent (or the root): the children's rows with, after each
    // expanded child, the rows it shows in turn.
    struct Branch {
        int shown = 0; // rows below the parent, all levels
        std::vector<int> rows; // the expanded children, by row
        std::vector<int> starts; // where each is shown, counted from the parent's first row
        std::vector<int> shownBelow; // how many rows each shows below itself
        int rowsBefore(std::size_t expandedBefore) const;
    };

    void refreshExpanded() const;
    void refreshBranches() const;
    int addBranch(const QModelIndex& parent, const QHash<QModelIndex, QList<QModelIndex>>& expandedByParent) const;
    const Branch* branchOf(const QModelIndex& parent) const;

    const QAbstractItemModel* model_ = nullptr;
    // Follows the items through the model's changes; an item removed becomes invalid.
    mutable std::vector<QPersistentModelIndex> expanded_;
    // The same as plain indexes, and the branches, as of the last change of the model.
    mutable QSet<QModelIndex> expandedNow_;
    mutable QHash<QModelIndex, Branch> branches_;
    mutable bool expandedStale_ = false;
    mutable bool branchesStale_ = true;
};
