// The frame's side of the commands that edit the tree: which node they act on, the
// pane's input they settle first, and applying what they did.
#include "MainFrame.h"

#include "PendingInput.h"
#include "CodeInputView.h"
#include "CodeTreeModel.h"

void CMainFrame::applyEdit(CommandOutcome outcome)
{
    if (outcome == CommandOutcome::Changed)
        markModified();
}

// The question names the item; input the pane holds is settled after it, before the item goes.
void CMainFrame::deleteNode()
{
    const QModelIndex item = contextItem_.isValid() ? QModelIndex(contextItem_) : QModelIndex(selectedItem_);
    const model::Node::Ptr target = treeModel_->nodeOf(item);
    if (!target || !editCommands_.confirmDelete(item.data().toString()))
        return;
    if (!pendingInput_->settle())
        return;
    applyEdit(editCommands_.remove(currentDocument(), target));
}

// Input the pane holds is settled first; the user then gives the command again.
void CMainFrame::undoOrRedo(bool undo)
{
    if (pendingInput_->exists()) {
        pendingInput_->settle();
        return;
    }
    applyEdit(editCommands_.undoOrRedo(currentDocument(), undo));
}

void CMainFrame::copyNode()
{
    editCommands_.copy(treeModel_->nodeOf(selectedItem_));
}

void CMainFrame::pasteNode()
{
    applyEdit(editCommands_.paste(currentDocument(), treeModel_->nodeOf(selectedItem_)));
}
