/*
 * Maps a tree view's visible row numbers to model indexes and back. The expansion state is a
 * default, all collapsed or all expanded, plus a list of exceptions. For each expanded parent, a
 * Branch records the rows of its expanded children, where each one starts and how many rows it
 * shows below itself. Exceptions and branches are caches: modelChanged and setExpanded only mark
 * them stale, and the const queries rebuild them through mutable members. count, indexAt and rowOf
 * all go through branchOf.
 */
#include "TreeRows.h"

#include <QAbstractItemModel>

#include <algorithm>

void TreeRows::setModel(const QAbstractItemModel* model)
{
    model_ = model;
    // Indexes from an old model mean nothing, so everything goes back to collapsed.
    collapseAll();
}

void TreeRows::modelChanged()
{
    exceptionsStale_ = true;
    branchesStale_ = true;
}

// Items removed from the model, and items left without children, are exceptions no more.
void TreeRows::refreshExceptions() const
{
    if (!exceptionsStale_)
        return;
    exceptionsStale_ = false;
    exceptionsNow_.clear();
    const auto gone = [this](const QPersistentModelIndex& item) {
        // An item with no rows left can be neither expanded nor collapsed.
        return !item.isValid() || model_->rowCount(item) == 0;
    };
    // The persistent list is pruned, and exceptionsNow_ holds the same items as plain indexes for
    // hashing.
    exceptions_.erase(std::remove_if(exceptions_.begin(), exceptions_.end(), gone), exceptions_.end());
    for (const QPersistentModelIndex& item : exceptions_)
        exceptionsNow_.insert(item);
}

bool TreeRows::isException(const QModelIndex& index) const
{
    refreshExceptions();
    return exceptionsNow_.contains(index);
}

bool TreeRows::isExpanded(const QModelIndex& index) const
{
    if (!allExpanded_)
        return isException(index);
    // When all are expanded, an item is expanded if it has children and was not collapsed since.
    return index.isValid() && !isException(index) && model_->hasChildren(index);
}

bool TreeRows::setExpanded(const QModelIndex& index, bool expanded)
{
    if (!index.isValid() || isExpanded(index) == expanded)
        return false;
    if (expanded && !model_->hasChildren(index))
        return false;
    // A state that differs from the default makes the item an exception. Reaching the else branch
    // means the item was one, so find succeeds.
    if (expanded != allExpanded_) {
        exceptions_.emplace_back(index);
        exceptionsNow_.insert(index);
    } else {
        exceptions_.erase(std::find(exceptions_.begin(), exceptions_.end(), index));
        exceptionsNow_.remove(index);
    }
    branchesStale_ = true;
    return true;
}

void TreeRows::expand(const QModelIndexList& items)
{
    for (const QModelIndex& item : items)
        setExpanded(item, true);
}

QModelIndexList TreeRows::exceptions() const
{
    refreshExceptions();
    return QModelIndexList(exceptions_.begin(), exceptions_.end());
}

void TreeRows::expandAll()
{
    collapseAll();
    allExpanded_ = true;
}

void TreeRows::collapseAll()
{
    allExpanded_ = false;
    exceptions_.clear();
    exceptionsNow_.clear();
    // With the list empty there is nothing to prune.
    exceptionsStale_ = false;
    branchesStale_ = true;
}

// The branches are laid out from the root down, along expanded items only: an expanded
// item under a collapsed one keeps its state but shows nothing. When all are expanded,
// each branch is laid out as it is first looked into.
void TreeRows::refreshBranches() const
{
    refreshExceptions();
    if (!branchesStale_)
        return;
    branchesStale_ = false;
    branches_.clear();
    aboveExceptions_.clear();
    if (!model_)
        return;
    if (allExpanded_) {
        // Ancestors of collapsed items are recorded so rowsBelowAllExpanded does not trust
        // RowsBelowRole for them. The inner walk stops at an ancestor already seen.
        for (const QModelIndex& item : std::as_const(exceptionsNow_))
            for (QModelIndex above = item.parent(); above.isValid() && !aboveExceptions_.contains(above);
                 above = above.parent())
                aboveExceptions_.insert(above);
        return;
    }
    // Expanded items are grouped by parent; a group whose parent is never reached from the root is
    // never laid out.
    QHash<QModelIndex, QList<QModelIndex>> expandedByParent;
    for (const QModelIndex& item : std::as_const(exceptionsNow_))
        expandedByParent[item.parent()].append(item);
    addBranch(QModelIndex(), expandedByParent);
}

int TreeRows::addBranch(const QModelIndex& parent, const QHash<QModelIndex, QList<QModelIndex>>& expandedByParent) const
{
    QList<QModelIndex> children = expandedByParent.value(parent);
    // Sorting by row keeps starts ascending for the binary searches.
    std::sort(children.begin(), children.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    Branch branch;
    for (const QModelIndex& child : std::as_const(children))
        branch.add(child.row(), addBranch(child, expandedByParent));
    // A parent with 5 children whose row 1 shows 3 rows below it: add(1, 3) gives starts {1}, and
    // shown = 5 + (1 - 1 + 3) = 8.
    branch.shown = model_->rowCount(parent) + branch.rowsBefore(branch.rows.size());
    // Children's branches are laid out before the parent's, and shown feeds the parent's add.
    return branches_.emplace(parent, std::move(branch)).first->second.shown;
}

const TreeRows::Branch* TreeRows::branchOf(const QModelIndex& parent) const
{
    refreshBranches();
    if (allExpanded_)
        return branchOfAllExpanded(parent);
    const auto found = branches_.find(parent);
    return found != branches_.end() ? &found->second : nullptr;
}

// The branch of a parent whose ancestors are all expanded, laid out when first needed.
const TreeRows::Branch* TreeRows::branchOfAllExpanded(const QModelIndex& parent) const
{
    // Any collapsed ancestor hides the branch.
    for (QModelIndex above = parent; above.isValid(); above = above.parent())
        if (!isExpanded(above))
            return nullptr;
    const auto found = branches_.find(parent);
    if (found != branches_.end())
        return &found->second;
    Branch branch;
    const int rows = model_->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model_->index(row, 0, parent);
        if (isExpanded(child))
            branch.add(row, rowsBelowAllExpanded(child));
    }
    branch.shown = rows + branch.rowsBefore(branch.rows.size());
    // Pointers into branches_ stay valid while rowsBelowAllExpanded adds other branches during the
    // loop.
    return &branches_.emplace(parent, std::move(branch)).first->second;
}

// What an expanded item shows below itself: the model's count, unless a collapsed item
// lies below it.
int TreeRows::rowsBelowAllExpanded(const QModelIndex& item) const
{
    // The model's count is used only when no collapsed item lies below.
    if (!aboveExceptions_.contains(item)) {
        const QVariant rows = model_->data(item, RowsBelowRole);
        if (rows.isValid())
            return rows.toInt();
    }
    // Not null: the item is expanded and, as it is being laid out, so are its ancestors.
    return branchOfAllExpanded(item)->shown;
}

void TreeRows::Branch::add(int row, int below)
{
    // The start is the row plus the rows shown under earlier expanded children. After add(1, 3),
    // add(3, 2) starts at 3 + 3 = 6.
    const int before = rowsBefore(rows.size());
    rows.push_back(row);
    starts.push_back(row + before);
    shownBelow.push_back(below);
}

// The rows the first `expandedBefore` expanded children show below themselves.
int TreeRows::Branch::rowsBefore(std::size_t expandedBefore) const
{
    if (expandedBefore == 0)
        return 0;
    const std::size_t last = expandedBefore - 1;
    // The start minus the row gives the rows under earlier children, plus the last child's own
    // rows. With starts {1, 6}, rows {1, 3} and shownBelow {3, 2}: 6 - 3 + 2 = 5.
    return starts[last] - rows[last] + shownBelow[last];
}

int TreeRows::count() const
{
    const Branch* root = branchOf(QModelIndex());
    return root ? root->shown : 0;
}

QModelIndex TreeRows::indexAt(int row) const
{
    QModelIndex parent;
    // Each pass makes row relative to the current parent's first child.
    for (const Branch* branch = branchOf(parent); branch && row >= 0 && row < branch->shown;
         branch = branchOf(parent)) {
        // The last expanded child shown at or above the row.
        const auto after = std::upper_bound(branch->starts.begin(), branch->starts.end(), row);
        const auto expandedBefore = static_cast<std::size_t>(after - branch->starts.begin());
        if (expandedBefore > 0) {
            const std::size_t child = expandedBefore - 1;
            const int start = branch->starts[child];
            // The row falls on the child itself or inside its block. With starts {1}, shownBelow
            // {3}: rows 1 to 4.
            if (row <= start + branch->shownBelow[child]) {
                const QModelIndex expanded = model_->index(branch->rows[child], 0, parent);
                if (row == start)
                    return expanded;
                // Descends, with the row counted from the child's first child.
                row -= start + 1;
                parent = expanded;
                continue;
            }
        }
        // A plain child: rows under earlier expanded siblings are subtracted. With the example
        // above, row 5 gives child 5 - 3 = 2.
        return model_->index(row - branch->rowsBefore(expandedBefore), 0, parent);
    }
    // Past the end, or under a parent that has no branch.
    return {};
}

int TreeRows::rowOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    const QModelIndex parent = index.parent();
    const Branch* branch = branchOf(parent);
    // No branch means the parent is collapsed or hidden.
    if (!branch)
        return -1;
    // A parent with a branch is shown expanded, and so are its ancestors.
    const int parentRow = parent.isValid() ? rowOf(parent) : -1;
    // lower_bound counts the expanded siblings above the index, leaving out the index itself.
    const auto before = std::lower_bound(branch->rows.begin(), branch->rows.end(), index.row());
    const auto expandedBefore = static_cast<std::size_t>(before - branch->rows.begin());
    // At the top level parentRow is -1, so the row is the index's row plus the rows under the
    // expanded siblings above it.
    return parentRow + 1 + index.row() + branch->rowsBefore(expandedBefore);
}

int TreeRows::depthOf(const QModelIndex& index)
{
    int depth = 0;
    for (QModelIndex at = index.parent(); at.isValid(); at = at.parent())
        ++depth;
    return depth;
}
