#include "TreeRows.h"

#include <QAbstractItemModel>

#include <algorithm>

void TreeRows::setModel(const QAbstractItemModel* model)
{
    model_ = model;
    collapseAll();
}

void TreeRows::modelChanged()
{
    expandedStale_ = true;
    branchesStale_ = true;
}

// Items removed from the model, and items left without children, are no longer expanded.
void TreeRows::refreshExpanded() const
{
    if (!expandedStale_)
        return;
    expandedStale_ = false;
    expandedNow_.clear();
    const auto gone = [this](const QPersistentModelIndex& item) {
        return !item.isValid() || model_->rowCount(item) == 0;
    };
    expanded_.erase(std::remove_if(expanded_.begin(), expanded_.end(), gone), expanded_.end());
    for (const QPersistentModelIndex& item : expanded_)
        expandedNow_.insert(item);
}

bool TreeRows::isExpanded(const QModelIndex& index) const
{
    refreshExpanded();
    return expandedNow_.contains(index);
}

bool TreeRows::setExpanded(const QModelIndex& index, bool expanded)
{
    if (!index.isValid() || isExpanded(index) == expanded)
        return false;
    if (expanded) {
        if (!model_->hasChildren(index))
            return false;
        expanded_.emplace_back(index);
        expandedNow_.insert(index);
    } else {
        expanded_.erase(std::find(expanded_.begin(), expanded_.end(), index));
        expandedNow_.remove(index);
    }
    branchesStale_ = true;
    return true;
}

void TreeRows::expand(const QModelIndexList& items)
{
    refreshExpanded();
    for (const QModelIndex& item : items) {
        if (item.isValid() && !expandedNow_.contains(item) && model_->hasChildren(item)) {
            expanded_.emplace_back(item);
            expandedNow_.insert(item);
        }
    }
    branchesStale_ = true;
}

QModelIndexList TreeRows::expandedItems() const
{
    refreshExpanded();
    return QModelIndexList(expanded_.begin(), expanded_.end());
}

void TreeRows::collapseAll()
{
    expanded_.clear();
    expandedNow_.clear();
    expandedStale_ = false;
    branchesStale_ = true;
}

// The branches are laid out from the root down, along expanded items only: an expanded
// item under a collapsed one keeps its state but shows nothing.
void TreeRows::refreshBranches() const
{
    refreshExpanded();
    if (!branchesStale_)
        return;
    branchesStale_ = false;
    branches_.clear();
    if (!model_)
        return;
    QHash<QModelIndex, QList<QModelIndex>> expandedByParent;
    for (const QModelIndex& item : std::as_const(expandedNow_))
        expandedByParent[item.parent()].append(item);
    addBranch(QModelIndex(), expandedByParent);
}

int TreeRows::addBranch(const QModelIndex& parent, const QHash<QModelIndex, QList<QModelIndex>>& expandedByParent) const
{
    QList<QModelIndex> children = expandedByParent.value(parent);
    std::sort(children.begin(), children.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    Branch branch;
    int rowsBelowChildren = 0;
    for (const QModelIndex& child : std::as_const(children)) {
        const int below = addBranch(child, expandedByParent);
        branch.rows.push_back(child.row());
        branch.starts.push_back(child.row() + rowsBelowChildren);
        branch.shownBelow.push_back(below);
        rowsBelowChildren += below;
    }
    branch.shown = model_->rowCount(parent) + rowsBelowChildren;
    const int shown = branch.shown;
    branches_.insert(parent, std::move(branch));
    return shown;
}

const TreeRows::Branch* TreeRows::branchOf(const QModelIndex& parent) const
{
    refreshBranches();
    const auto found = branches_.constFind(parent);
    return found != branches_.constEnd() ? &found.value() : nullptr;
}

// The rows the first `expandedBefore` expanded children show below themselves.
int TreeRows::Branch::rowsBefore(std::size_t expandedBefore) const
{
    if (expandedBefore == 0)
        return 0;
    const std::size_t last = expandedBefore - 1;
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
    for (const Branch* branch = branchOf(parent); branch && row >= 0 && row < branch->shown;
         branch = branchOf(parent)) {
        // The last expanded child shown at or above the row.
        const auto after = std::upper_bound(branch->starts.begin(), branch->starts.end(), row);
        const auto expandedBefore = static_cast<std::size_t>(after - branch->starts.begin());
        if (expandedBefore > 0) {
            const std::size_t child = expandedBefore - 1;
            const int start = branch->starts[child];
            if (row <= start + branch->shownBelow[child]) {
                const QModelIndex expanded = model_->index(branch->rows[child], 0, parent);
                if (row == start)
                    return expanded;
                row -= start + 1;
                parent = expanded;
                continue;
            }
        }
        return model_->index(row - branch->rowsBefore(expandedBefore), 0, parent);
    }
    return {};
}

int TreeRows::rowOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    const QModelIndex parent = index.parent();
    const Branch* branch = branchOf(parent);
    if (!branch)
        return -1;
    // A parent with a branch is shown expanded, and so are its ancestors.
    const int parentRow = parent.isValid() ? rowOf(parent) : -1;
    const auto before = std::lower_bound(branch->rows.begin(), branch->rows.end(), index.row());
    const auto expandedBefore = static_cast<std::size_t>(before - branch->rows.begin());
    return parentRow + 1 + index.row() + branch->rowsBefore(expandedBefore);
}

int TreeRows::depthOf(const QModelIndex& index)
{
    int depth = 0;
    for (QModelIndex at = index.parent(); at.isValid(); at = at.parent())
        ++depth;
    return depth;
}
