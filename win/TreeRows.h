#pragma once

#include <QHash>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QSet>

#include <unordered_map>
#include <vector>

class QAbstractItemModel;

// The rows a tree view shows, top to bottom: every child of the root and of each expanded
// item whose ancestors are expanded too. Only the items that differ from the default are
// kept: the expanded ones, or after expandAll() the few collapsed since. So a tree of
// millions of rows costs what those items cost, and a row's place is found by a binary
// search among its expanded siblings.
//
// After expandAll() an item's rows below itself come from the model's RowsBelowRole when
// it answers it (as a count kept per item would have to be refreshed on every change);
// the branches are laid out as they are first looked into.
//
// The owner calls modelChanged() once the model's rows have changed; the counts are
// taken afresh when next asked for.
class TreeRows {
public:
    // The rows a fully expanded item shows below itself, as a model may give it.
    static constexpr int RowsBelowRole = Qt::UserRole + 0x5152;

    void setModel(const QAbstractItemModel* model);
    void modelChanged();

    bool isExpanded(const QModelIndex& index) const;
    // Whether the expansion changed. An item without children is never expanded.
    bool setExpanded(const QModelIndex& index, bool expanded);
    void expand(const QModelIndexList& items);
    // Every item with children is expanded, the ones that gain children later too.
    void expandAll();
    void collapseAll();
    bool allExpanded() const { return allExpanded_; }
    // The items that differ from the default: the expanded ones, in the order they were
    // expanded, or after expandAll() the collapsed ones.
    QModelIndexList exceptions() const;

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
        void add(int row, int below);
        int rowsBefore(std::size_t expandedBefore) const;
    };

    bool isException(const QModelIndex& index) const;
    void refreshExceptions() const;
    void refreshBranches() const;
    int addBranch(const QModelIndex& parent, const QHash<QModelIndex, QList<QModelIndex>>& expandedByParent) const;
    const Branch* branchOf(const QModelIndex& parent) const;
    const Branch* branchOfAllExpanded(const QModelIndex& parent) const;
    int rowsBelowAllExpanded(const QModelIndex& item) const;

    const QAbstractItemModel* model_ = nullptr;
    bool allExpanded_ = false;
    // Follows the items through the model's changes; an item removed becomes invalid.
    mutable std::vector<QPersistentModelIndex> exceptions_;
    // The same as plain indexes, and the branches, as of the last change of the model;
    // after expandAll(), the ancestors of the collapsed items too.
    mutable QSet<QModelIndex> exceptionsNow_;
    mutable QSet<QModelIndex> aboveExceptions_;
    struct IndexHash {
        std::size_t operator()(const QModelIndex& index) const { return qHash(index); }
    };
    // Node-based, so that a branch stays where it is while others are laid out.
    mutable std::unordered_map<QModelIndex, Branch, IndexHash> branches_;
    mutable bool exceptionsStale_ = false;
    mutable bool branchesStale_ = true;
};
