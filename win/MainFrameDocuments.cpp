// Opening, saving and closing what is shown, and the pending input of the cheat pane.
#include "MainFrame.h"

#include "FrameActions.h"
#include "PendingInput.h"
#include "BackgroundWork.h"
#include "CheatsFolder.h"
#include "CodeInputView.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "Dialogs.h"
#include "Prompter.h"
#include "QtText.h"
#include "Texts.h"
#include "TreeWalk.h"

#include <QAction>
#include <QEvent>
#include <QScopedValueRollback>
#include <QStatusBar>

namespace fs = boost::filesystem;

bool CMainFrame::loadConsole(model::Hardware console)
{
    return workspace_.loadConsole(console);
}

bool CMainFrame::closeAll()
{
    if (!pendingInput_->settle())
        return false;
    if (!workspace_.askToSaveChanges())
        return false;
    workspace_.close();
    rebuildTree();
    setWindowTitleFor(QString());
    actions_->updateConsoleMenu(workspace_);
    updateCommandStates();
    return true;
}

bool CMainFrame::openFolder(const fs::path& path)
{
    workspace_.openFolder(model::cheatsFolderIn(path));
    actions_->showConsole(current_);
    setWindowTitleFor(pathText(workspace_.folderPath()));
    if (loadConsole(current_))
        reportDuplicates(current_);
    rebuildTree();
    offerRecovery();
    updateCommandStates();
    return true;
}

bool CMainFrame::openFile(const fs::path& path)
{
    CSelectHardwareDlg dialog(model::hardwareFromFileName(path).value_or(0), this);
    return prompter_->runDialog(dialog) == QDialog::Accepted && openFileAs(path, dialog.index);
}

bool CMainFrame::openFileAs(const fs::path& path, model::Hardware console)
{
    if (!workspace_.openFile(path, console))
        return false;
    current_ = console;
    setWindowTitleFor(pathText(path));
    actions_->showConsole(current_);
    reportDuplicates(current_);
    rebuildTree();
    offerRecovery();
    updateCommandStates();
    return true;
}

// The unsaved changes that a crash left of what was just opened: restore (the default),
// discard, or decide later.
void CMainFrame::offerRecovery()
{
    const bool oneFile = workspace_.openMode() == OpenMode::FileOpen;
    for (int console = 0; console < model::HardwareCount; ++console) {
        const fs::path file = workspace_.documentPath(console);
        const std::optional<RecoveryRecord> record = workspace_.recovery().recordFor(file);
        if ((oneFile && console != current_) || !record)
            continue;
        const bool changedSince = record->diskStamp && !model::fileMatchesStamp(file, *record->diskStamp);
        const auto answer = prompter_->message(
            QMessageBox::Question, texts::recoveryCaption(), texts::recoveryQuestion(pathText(file), changedSince),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QString(), QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            restoreConsole(console, *record);
        else if (answer == QMessageBox::No)
            workspace_.recovery().discard(file);
    }
}

// A copy that cannot be read is reported and kept.
void CMainFrame::restoreConsole(model::Hardware console, const RecoveryRecord& record)
{
    model::Node::Ptr root;
    try {
        root = workspace_.recovery().readTree(record.codeFile);
    } catch (const std::exception&) {
        prompter_->message(QMessageBox::Critical, QString(),
                           texts::cannotReadRecovery(pathText(workspace_.recovery().copyPathFor(record.codeFile))));
        return;
    }
    workspace_.restoreDocument(console, root, record);
    if (console == current_)
        rebuildTree();
    actions_->updateConsoleMenu(workspace_);
}

// At a start without a path: what has unsaved changes from before opens, as it was
// open then, and its copies are offered.
void CMainFrame::openWhatHasRecoveryCopies()
{
    const std::vector<RecoveryRecord> records = workspace_.recovery().records();
    if (records.empty())
        return;
    const RecoveryRecord& first = records.front();
    if (first.inFolder)
        openFolder(first.codeFile.parent_path());
    else
        openFileAs(first.codeFile, first.console);
}

// Every loaded console of a folder, or the one open file; the marks of what an import
// changed go with the save. Input the pane holds is settled first, so that what the user
// typed is saved too.
bool CMainFrame::save()
{
    if (!pendingInput_->settle())
        return false;
    if (!workspace_.saveAll())
        return false;
    treeView_->viewport()->update();
    actions_->updateConsoleMenu(workspace_);
    updateCommandStates();
    return true;
}

// Input the pane holds counts as a change of the current console: before a change on
// disk can replace that console's tree, the input is applied or dropped, and kept
// (Cancel) it keeps the console over that change.
void CMainFrame::checkFilesOnDisk()
{
    if (deferWhileBusy([this] { checkFilesOnDisk(); }))
        return;
    if (workspace_.hasUndecidedDiskChange(current_) && !pendingInput_->settle())
        workspace_.keepOverDiskChange(current_);
    workspace_.checkFilesOnDisk();
}

// The reloaded tree is shown where the user was: the open items and the selection follow
// their paths into it where they still exist.
void CMainFrame::onDocumentReloaded(model::Hardware console)
{
    if (console == current_) {
        const TreePlace place = treePlace();
        rebuildTree();
        restoreTreePlace(place);
    }
    statusBar()->showMessage(texts::reloadedFile(pathText(workspace_.documentPath(console))));
    actions_->updateConsoleMenu(workspace_);
    updateCommandStates();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // After the activation has settled, so that a question asked then does not nest; not
    // while a question of ours is open, which took the activation meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow())
                checkFilesOnDisk();
        });
}

// Shows the current document afresh. Input the pane holds is asked about first; kept
// input (Cancel) stays in the pane.
void CMainFrame::rebuildTree()
{
    pendingInput_->settle();
    {
        const QScopedValueRollback<bool> quiet(suppressSelectionEvents_, true);
        treeModel_->setRoot(currentDocument().root);
    }
    treeUnseen_ = true;
    selectedItem_ = QPersistentModelIndex();
    if (!pendingInput_->exists())
        inputView_->SetNode(nullptr, current_);
}

void CMainFrame::markModified()
{
    workspace_.setModified(current_, true);
    updateCommandStates();
}

void CMainFrame::reportDuplicates(model::Hardware console)
{
    const int duplicates = markDuplicatesInBackground(*workspace_.document(console).root);
    if (duplicates > 0)
        prompter_->message(QMessageBox::Warning, texts::duplicateCheckCaption(), texts::duplicateCount(duplicates));
}

void CMainFrame::onModelChanged(model::NotifyType type, const model::NotifyArg& arg)
{
    treeModel_->onModelChanged(type, arg);
    if (type == model::NotifyType::Added) {
        selectNode(arg.node->children()[static_cast<std::size_t>(arg.index)].get());
    } else if (type == model::NotifyType::Changed) {
        selectNode(arg.node.get());
        // The pane shows the node's values as they are now (after an undo, say).
        if (inputView_->node() == arg.node)
            inputView_->SetNode(arg.node, current_);
    }
    duplicateTimer_.start(DuplicateCheckDelayMs);
}

void CMainFrame::recheckDuplicates()
{
    if (deferWhileBusy([this] { recheckDuplicates(); }))
        return;
    markDuplicatesInBackground(*currentDocument().root);
    treeView_->viewport()->update();
}

// Found on a worker, as a large document takes a while; the window paints meanwhile.
int CMainFrame::markDuplicatesInBackground(model::Node& root)
{
    model::TreeDuplicates duplicates;
    runInBackground([&] { duplicates = model::findTreeDuplicates(root); });
    model::applyDuplicateMarks(root, duplicates);
    return duplicates.count;
}

bool CMainFrame::deferWhileBusy(const std::function<void()>& retry)
{
    if (!isBackgroundWorkRunning())
        return false;
    QTimer::singleShot(BusyRetryMs, this, retry);
    return true;
}

void CMainFrame::onCheatEdited(const model::Node::Ptr& shown, const model::Node::Ptr& edited)
{
    if (editCommands_.editCheat(currentDocument(), shown, edited) != CommandOutcome::Changed)
        return;
    markModified();
    if (!pendingInput_->applying()
        && prompter_->message(QMessageBox::Question, texts::confirmCaption(), texts::writeFileQuestion(),
                              QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    workspace_.writeDocument(current_);
    updateCommandStates();
}
