// The frame's side of the tree: selection, context menu, drag moves, expansion.
#include "MainFrame.h"

#include "FrameActions.h"
#include "PendingInput.h"
#include "CodeInputView.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "Prompter.h"

#include <QScopedValueRollback>
#include <QMenu>
#include <QTimer>

bool CMainFrame::selectNode(const model::Node* node)
{
    const QModelIndex index = treeModel_->itemOf(node);
    if (!index.isValid())
        return false;
    treeView_->setCurrentIndex(index);
    treeView_->scrollTo(index);
    return treeView_->currentIndex() == index;
}

TreePlace CMainFrame::treePlace() const
{
    TreePlace place;
    place.allOpen = treeView_->allExpanded();
    for (const QModelIndex& item : treeView_->toggledItems())
        if (const model::Node::Ptr node = treeModel_->nodeOf(item))
            place.toggled.push_back(pathOf(*node));
    if (const model::Node::Ptr selected = treeModel_->nodeOf(selectedItem_))
        place.selected = pathOf(*selected);
    return place;
}

void CMainFrame::restoreTreePlace(const TreePlace& place)
{
    const model::Node& root = *currentDocument().root;
    QModelIndexList toggled;
    for (const model::Node* node : nodesAtPaths(root, place.toggled))
        if (node)
            toggled.append(treeModel_->itemOf(node));
    treeView_->setExpansion(place.allOpen, toggled);
    if (const model::Node* selected = nodesAtPaths(root, {place.selected}).front())
        selectNode(selected);
}

// Input the pane has not applied is asked about before another item is shown; a refusal
// puts the selection back on the item shown.
void CMainFrame::onItemSelected(const QModelIndex& item)
{
    if (suppressSelectionEvents_)
        return;
    if (pendingInput_->exists()) {
        const QScopedValueRollback<bool> quiet(suppressSelectionEvents_, true);
        const bool proceed = pendingInput_->settle();
        treeView_->setCurrentIndex(proceed ? item : QModelIndex(selectedItem_));
        if (!proceed) {
            // The keys select the row they moved to once more after reporting it.
            QTimer::singleShot(0, this, [this] { selectShownItemQuietly(); });
            return;
        }
    }
    selectedItem_ = item;
    updateCommandStates();
    inputView_->SetNode(treeModel_->nodeOf(item), current_);
}

void CMainFrame::selectShownItemQuietly()
{
    const QScopedValueRollback<bool> quiet(suppressSelectionEvents_, true);
    treeView_->setCurrentIndex(selectedItem_);
}

// The menu acts on the clicked item, or on nothing when empty space was clicked; the
// selection stays where it was.
void CMainFrame::showContextMenu(const QPoint& position)
{
    contextItem_ = treeView_->indexAt(position);
    contextOnEmptySpace_ = !contextItem_.isValid();
    updateCommandStates();
    actions_->contextMenu()->exec(treeView_->viewport()->mapToGlobal(position));
    contextItem_ = QPersistentModelIndex();
    contextOnEmptySpace_ = false;
    updateCommandStates();
}

void CMainFrame::moveNode(const model::Node::Ptr& parent, int from, int to)
{
    applyEdit(editCommands_.move(currentDocument(), parent, from, to));
}

void CMainFrame::expandAll(bool expand)
{
    if (expand)
        treeView_->expandAll();
    else
        treeView_->collapseAll();
    if (treeView_->currentIndex().isValid())
        treeView_->scrollTo(treeView_->currentIndex());
}
