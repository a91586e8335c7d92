// The commands that edit the tree of the current console: add, edit, delete, duplicate,
// the tree clipboard, undo and redo.
#include "MainFrame.h"

#include "CodeInputView.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Prompter.h"
#include "QtText.h"
#include "Texts.h"
#include "TreeWalk.h"

namespace {

const std::string NewCheatAuthor = "User";

int positionOf(const model::Node::Ptr& node)
{
    const model::Node::Ptr parent = node->parent().lock();
    return parent ? parent->indexOf(node) : -1;
}

} // namespace

// A CRC names one version in the whole document: a second one is refused.
bool CMainFrame::refuseExistingCrc(const std::string& crc)
{
    if (!model::findVersionWithCrc(*currentDocument().root, crc))
        return false;
    prompter_->message(QMessageBox::Critical, QString(), texts::sameCrcExists());
    return true;
}

// Every edit is one action on the current history; the cheat limit is reported, not recorded.
bool CMainFrame::executeAction(std::unique_ptr<model::Action> action)
{
    try {
        currentDocument().history.execute(std::move(action));
    } catch (const model::code_error& error) {
        prompter_->showError(error);
        return false;
    }
    markModified();
    return true;
}

void CMainFrame::addGame()
{
    CEditGameDlg dialog(*prompter_, texts::addGameTitle(), {}, this);
    if (prompter_->runDialog(dialog) != QDialog::Accepted)
        return;
    const model::Node::Ptr& root = currentDocument().root;
    if (root->findByTitle(dialog.title)) {
        prompter_->message(QMessageBox::Critical, QString(), texts::sameNameExists());
        return;
    }
    executeAction(std::make_unique<model::AddAction>(root, static_cast<int>(root->children().size()),
                                                     model::makeGame(dialog.title)));
}

void CMainFrame::addCrc()
{
    const model::Node::Ptr target = targetNode();
    if (!target || (target->type != model::NodeType::Game && target->type != model::NodeType::Version))
        return;
    const model::Node::Ptr game = target->type == model::NodeType::Game ? target : target->parent().lock();
    CEditVersionDlg dialog(*prompter_, texts::addCrcTitle(), nullptr, this);
    if (prompter_->runDialog(dialog) != QDialog::Accepted)
        return;
    if (refuseExistingCrc(dialog.crc))
        return;
    executeAction(std::make_unique<model::AddAction>(game, static_cast<int>(game->children().size()),
                                                     model::makeVersion(dialog.crc, dialog.region)));
}

void CMainFrame::addCode()
{
    const model::Node::Ptr target = targetNode();
    if (!target || (target->type != model::NodeType::Version && target->type != model::NodeType::Cheat))
        return;
    const model::Node::Ptr version = target->type == model::NodeType::Version ? target : target->parent().lock();
    model::Node::Ptr cheat = model::makeCheat(model::NewCheatName, NewCheatAuthor);
    for (int number = 1; version->findByDisplayText(cheat->displayText()); ++number)
        cheat->title = model::NewCheatName + std::to_string(number);
    executeAction(std::make_unique<model::AddAction>(version, static_cast<int>(version->children().size()), cheat));
}

void CMainFrame::editNode()
{
    const model::Node::Ptr target = targetNode();
    if (!target || target->type == model::NodeType::Cheat)
        return;
    model::Node::Ptr values = target->shallowCopy();
    const model::Node& root = *currentDocument().root;
    if (target->type == model::NodeType::Game) {
        CEditGameDlg dialog(*prompter_, texts::editGameTitle(), target->title, this);
        if (prompter_->runDialog(dialog) != QDialog::Accepted)
            return;
        if (root.findByTitle(dialog.title)) {
            prompter_->message(QMessageBox::Critical, QString(), texts::sameTitleExists());
            return;
        }
        values->title = dialog.title;
    } else {
        CEditVersionDlg dialog(*prompter_, texts::editCrcTitle(), target, this);
        if (prompter_->runDialog(dialog) != QDialog::Accepted)
            return;
        if (dialog.crc != target->crc && refuseExistingCrc(dialog.crc))
            return;
        values->crc = dialog.crc;
        values->title = dialog.region;
    }
    executeAction(std::make_unique<model::EditAction>(target, values));
}

void CMainFrame::deleteNode()
{
    const QModelIndex item = contextItem_.isValid() ? QModelIndex(contextItem_) : QModelIndex(selectedItem_);
    const model::Node::Ptr target = treeModel_->nodeOf(item);
    if (!target)
        return;
    if (prompter_->message(QMessageBox::Question, texts::deleteCaption(), texts::deleteQuestion(item.data().toString()),
                           QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (inputView_->IsModified() && !askPendingInput())
        return;
    const model::Node::Ptr parent = target->parent().lock();
    if (!parent)
        return;
    auto group = std::make_unique<model::ActionGroup>();
    group->add(std::make_unique<model::RemoveAction>(parent, parent->indexOf(target)));
    executeAction(std::move(group));
}

void CMainFrame::duplicateTarget()
{
    const model::Node::Ptr target = targetNode();
    if (!target)
        return;
    duplicateNode(target->parent().lock(), positionOf(target) + 1, target);
}

// Copies `node` (possibly from another document) into `parent` at `index` (-1: at the end).
void CMainFrame::duplicateNode(const model::Node::Ptr& parent, int index, const model::Node::Ptr& node)
{
    if (!parent)
        return;
    std::string crc;
    std::string region;
    if (node->type == model::NodeType::Version) {
        CEditVersionDlg dialog(*prompter_, texts::duplicateCrcTitle(), node, this);
        if (prompter_->runDialog(dialog) != QDialog::Accepted)
            return;
        if (refuseExistingCrc(dialog.crc))
            return;
        crc = dialog.crc;
        region = dialog.region;
    }
    model::Node::Ptr copy;
    try {
        copy = node->clone();
    } catch (const model::code_error& error) {
        prompter_->showError(error);
        return;
    }
    if (node->type == model::NodeType::Version) {
        copy->crc = crc;
        copy->title = region;
    } else {
        copy->title = parent->uniqueTitle(node->title);
    }
    if (node->type == model::NodeType::Game) {
        for (const model::Node::Ptr& version : copy->children())
            version->crc = "00000000";
        prompter_->message(QMessageBox::Information, texts::noticeCaption(), texts::duplicatedCrcNotice());
    }
    const int position = index < 0 ? static_cast<int>(parent->children().size()) : index;
    executeAction(std::make_unique<model::AddAction>(parent, position, copy));
}

void CMainFrame::copyNode()
{
    const model::Node::Ptr node = treeModel_->nodeOf(selectedItem_);
    if (node && (node->type == model::NodeType::Game || node->type == model::NodeType::Cheat))
        copiedNode_ = node;
}

void CMainFrame::pasteNode()
{
    const model::Node::Ptr copied = copiedNode_.lock();
    const model::Node::Ptr selected = treeModel_->nodeOf(selectedItem_);
    if (!copied || !selected) {
        prompter_->beep();
        return;
    }
    using model::NodeType;
    if (copied->type == NodeType::Game && selected->type == NodeType::Game)
        duplicateNode(currentDocument().root, positionOf(selected) + 1, copied);
    else if (copied->type == NodeType::Cheat && selected->type == NodeType::Version)
        duplicateNode(selected, -1, copied);
    else if (copied->type == NodeType::Cheat && selected->type == NodeType::Cheat)
        duplicateNode(selected->parent().lock(), positionOf(selected) + 1, copied);
}

// Input the pane holds is settled first; the user then gives the command again.
void CMainFrame::undoOrRedo(bool undo)
{
    if (inputView_->IsModified()) {
        askPendingInput();
        return;
    }
    try {
        if (undo)
            currentDocument().history.undo();
        else
            currentDocument().history.redo();
    } catch (const model::code_error& error) {
        prompter_->showError(error);
    }
    markModified();
}
