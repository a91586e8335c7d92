#pragma once

#include "Document.h"
#include "EditCommands.h"
#include "FileDialogs.h"
#include "Hardware.h"
#include "ImportCommands.h"
#include "LockWaitDialog.h"
#include "Node.h"
#include "RememberedState.h"
#include "Workspace.h"

#include <QMainWindow>

#include <memory>

class CCodeInputView;
class CCodeTreeView;
class CodeTreeModel;
class FileCommands;
class FrameActions;
class PendingInput;
class StartPage;
class Prompter;
class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TreeController;

// The editor's one window: the tree of the current console's document on the left, the
// cheat pane on the right, and every command. What is open lives in the workspace; the
// file commands, the tree's side of the window, the actions and the pane's unapplied
// input are classes of their own that the window wires together.
class CMainFrame : public QMainWindow {
public:
    // Messages and dialogs go through `prompter`; the real one shows them on screen.
    explicit CMainFrame(std::unique_ptr<Prompter> prompter = nullptr);
    ~CMainFrame() override;

    // Every command's enabled state from the frame's state.
    void updateCommandStates();
    void runCommand(int id);
    QAction* action(int id) const;

    Workspace& workspace() { return workspace_; }
    FileCommands& fileCommands() { return *fileCommands_; }
    TreeController& tree() { return *tree_; }
    model::Hardware current() const;
    Document& currentDocument() { return workspace_.document(current()); }

    CCodeTreeView* treeView() const { return treeView_; }
    StartPage* startPage() const { return startPage_; }
    CCodeInputView* inputView() const { return inputView_; }
    CodeTreeModel* treeModel() const { return treeModel_; }
    QLineEdit* searchBox() const { return searchBox_; }
    QToolBar* toolBar() const;
    QToolButton* consoleButton() const;
    QMenu* treeContextMenu() const;
    Prompter& prompter() const { return *prompter_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitMinimumSizeToScreen();
    void createSearchBar();
    void createCentralWidgets();
    void createCommandClasses();
    void onDocumentReloaded(model::Hardware console);
    void onCheatEdited(const model::Node::Ptr& shown, const model::Node::Ptr& edited);
    void markModified();
    bool mayClose();
    void setWindowTitleFor(const QString& path, bool readOnly);
    void showTreeOrStartPage();
    void focusTreeArea();
    bool handleKey(QObject* watched, QKeyEvent* event);
    void applyEdit(CommandOutcome outcome);
    void applyImport(CommandOutcome outcome);
    void deleteNode();
    void pasteNode();
    void undoOrRedo(bool undo);

    std::unique_ptr<Prompter> prompter_;
    Workspace workspace_;
    CLockWaitDialog lockWait_;
    RememberedState remembered_;
    FileDialogs dialogs_;
    EditCommands editCommands_;
    ImportCommands importCommands_;
    FrameActions* actions_ = nullptr;
    QToolBar* searchBar_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QStackedWidget* treeArea_ = nullptr; // the tree, or the start page while nothing is open
    StartPage* startPage_ = nullptr;
    CCodeTreeView* treeView_ = nullptr;
    CCodeInputView* inputView_ = nullptr;
    CodeTreeModel* treeModel_ = nullptr;
    // Destroyed before the workspace and the widgets they act on.
    std::unique_ptr<PendingInput> pendingInput_;
    std::unique_ptr<TreeController> tree_;
    std::unique_ptr<FileCommands> fileCommands_;
};
