#pragma once

#include "Document.h"
#include "EditCommands.h"
#include "Hardware.h"
#include "ImportCommands.h"
#include "LockWaitDialog.h"
#include "Node.h"
#include "Notify.h"
#include "RememberedState.h"
#include "TreePlace.h"
#include "TreeSearch.h"
#include "Workspace.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QTimer>

#include <boost/filesystem/path.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CCodeInputView;
class CCodeTreeView;
class CodeTreeModel;
class FrameActions;
class PendingInput;
class Prompter;
class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

// The editor's one window: the tree of the current console's document on the left, the
// cheat pane on the right, and every command. What is open lives in the workspace.
class CMainFrame : public QMainWindow {
public:
    static constexpr int DuplicateCheckDelayMs = 1000;
    // How long a request that arrives during background work waits before it is tried again.
    static constexpr int BusyRetryMs = 100;

    // Messages and dialogs go through `prompter`; the real one shows them on screen.
    explicit CMainFrame(std::unique_ptr<Prompter> prompter = nullptr);
    ~CMainFrame() override;

    // Documents and files.
    bool closeAll();
    bool openFolder(const boost::filesystem::path& path);
    bool openFile(const boost::filesystem::path& path);
    bool openFileAs(const boost::filesystem::path& path, model::Hardware console);
    void openWhatHasRecoveryCopies();
    bool save();
    // Reloads the consoles whose files another program changed: silently where the user
    // changed nothing, after asking where they did. Runs whenever the window is activated.
    void checkFilesOnDisk();
    // What is dropped on the window: a code file or a folder opens.
    void openDropped(const QString& path);
    // A path given on the command line: opens like a drop; anything else is refused with
    // the same warning as a bad drop.
    void openFromCommandLine(const QString& path);

    // Every command's enabled state from the frame's state.
    void updateCommandStates();
    void runCommand(int id);
    QAction* action(int id) const;

    Workspace& workspace() { return workspace_; }
    model::Hardware current() const { return current_; }
    Document& currentDocument() { return workspace_.document(current_); }
    bool selectNode(const model::Node* node);

    CCodeTreeView* treeView() const { return treeView_; }
    CCodeInputView* inputView() const { return inputView_; }
    CodeTreeModel* treeModel() const { return treeModel_; }
    QLineEdit* searchBox() const { return searchBox_; }
    QToolBar* toolBar() const;
    QToolButton* consoleButton() const;
    QMenu* treeContextMenu() const;
    Prompter& prompter() const { return *prompter_; }
    QTimer& duplicateTimer() { return duplicateTimer_; }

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
    void onModelChanged(model::NotifyType type, const model::NotifyArg& arg);
    void onDocumentReloaded(model::Hardware console);
    TreePlace treePlace() const;
    void offerRecovery();
    void restoreConsole(model::Hardware console, const RecoveryRecord& record);
    void restoreTreePlace(const TreePlace& place);
    void onCheatEdited(const model::Node::Ptr& shown, const model::Node::Ptr& edited);
    model::Node::Ptr targetNode() const;
    void rebuildTree();
    void markModified();
    void reportDuplicates(model::Hardware console);
    bool loadConsole(model::Hardware console);
    bool mayClose();
    void createSearchBar();
    void createCentralWidgets();
    void setWindowTitleFor(const QString& path);
    bool handleKey(QObject* watched, QKeyEvent* event);
    bool isStaleTreeInput(QObject* watched, const QEvent& event);
    static bool isAltCombination(const QKeyEvent& event);
    static bool reachesFrameFromPane(const QKeyEvent& event);
    void focusInputPane();
    void applyEdit(CommandOutcome outcome);
    void deleteNode();
    void copyNode();
    void pasteNode();
    void undoOrRedo(bool undo);
    QString chooseFolder(const QString& dialog, const QString& title);
    QString chooseOpenFile(const QString& dialog, const QString& filter);
    void openFolderCommand();
    void openFileCommand();
    void saveAs();
    bool ensureConsoleFile(model::Hardware console);
    void switchConsole(model::Hardware console);
    void importCodeFile();
    void importCheatsFolder();
    void importRetroArchCheats();
    void applyImport(CommandOutcome outcome);
    void addDatabaseCrcs();
    void search(const QString& text);
    void findNext();
    void onItemSelected(const QModelIndex& item);
    // Makes the item the pane shows current and selected again, without asking.
    void selectShownItemQuietly();
    void showContextMenu(const QPoint& position);
    void moveNode(const model::Node::Ptr& parent, int from, int to);
    void recheckDuplicates();
    int markDuplicatesInBackground(model::Node& root);
    // True when background work runs: `retry` is then called again a little later.
    bool deferWhileBusy(const std::function<void()>& retry);
    void expandAll(bool expand);

    std::unique_ptr<Prompter> prompter_;
    Workspace workspace_;
    CLockWaitDialog lockWait_;
    RememberedState remembered_;
    model::Hardware current_ = 0;
    bool suppressSelectionEvents_ = false;
    bool treeUnseen_ = false; // replaced, and not painted since
    QPersistentModelIndex selectedItem_;
    QPersistentModelIndex contextItem_;
    bool contextOnEmptySpace_ = false;
    TreeSearch treeSearch_;
    EditCommands editCommands_;
    ImportCommands importCommands_;
    FrameActions* actions_ = nullptr;
    QToolBar* searchBar_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QSplitter* splitter_ = nullptr;
    CCodeTreeView* treeView_ = nullptr;
    CCodeInputView* inputView_ = nullptr;
    std::unique_ptr<PendingInput> pendingInput_;
    CodeTreeModel* treeModel_ = nullptr;
    QTimer duplicateTimer_;
};
