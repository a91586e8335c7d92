#pragma once

#include "ActionHistory.h"
#include "FileStamp.h"
#include "GameDatabase.h"
#include "Hardware.h"
#include "Node.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QTimer>

#include <boost/filesystem/path.hpp>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CCodeInputView;
class CCodeTreeView;
class CodeTreeModel;
class Prompter;
class QAction;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

// One console's code file in memory and its undo history.
struct Document {
    model::Node::Ptr root = std::make_shared<model::Node>(model::NodeType::Root);
    model::ActionHistory history;
    // What the file on disk held when it was last read or written.
    std::optional<model::FileStamp> diskStamp;
    // The user chose to keep this document over a change made on disk; asked again at save.
    bool keptOverDiskChange = false;
};

enum class OpenMode { NothingOpen = 0, FolderOpen = 1, FileOpen = 2 };

// The editor's one window: the seven console documents, the tree on the left, the cheat
// pane on the right, and every command.
class CMainFrame : public QMainWindow {
public:
    static constexpr int DuplicateCheckDelayMs = 1000;

    // Messages and dialogs go through `prompter`; the real one shows them on screen.
    explicit CMainFrame(std::unique_ptr<Prompter> prompter = nullptr);
    ~CMainFrame() override;

    // Documents and files.
    void readDocument(Document& document, const boost::filesystem::path& path);
    bool loadDocument(Document& document, const boost::filesystem::path& path);
    bool loadConsole(model::Hardware console);
    bool closeAll();
    bool openFolder(const boost::filesystem::path& path);
    bool openFile(const boost::filesystem::path& path);
    bool save();
    // Reloads the consoles whose files another program changed: silently where the user
    // changed nothing, after asking where they did. Runs whenever the window is activated.
    void checkFilesOnDisk();
    void rebuildTree();
    void markModified();
    void updateConsoleMenu();
    void showConsole(model::Hardware console);
    void reportDuplicates(model::Hardware console);

    // Pending input in the cheat pane.
    bool applyPendingInput();
    bool askPendingInput();

    void onModelChanged(model::NotifyType type, const model::NotifyArg& arg);
    // What is dropped on the window: a code file or a folder opens.
    void openDropped(const QString& path);
    void onCheatEdited(const model::Node::Ptr& shown, const model::Node::Ptr& edited);

    // Every command's enabled state from the frame's state.
    void updateCommandStates();
    void runCommand(int id);
    QAction* action(int id) const;

    Document& currentDocument() { return *documents[static_cast<std::size_t>(current)]; }
    model::Node::Ptr targetNode() const;
    bool selectNode(const model::Node* node);

    CCodeTreeView* treeView() const { return treeView_; }
    CCodeInputView* inputView() const { return inputView_; }
    CodeTreeModel* treeModel() const { return treeModel_; }
    QLineEdit* searchBox() const { return searchBox_; }
    QToolBar* toolBar() const { return toolBar_; }
    QToolButton* consoleButton() const { return consoleButton_; }
    QMenu* treeContextMenu() const { return contextMenu_; }
    Prompter& prompter() const { return *prompter_; }
    QTimer& duplicateTimer() { return duplicateTimer_; }

    std::array<std::unique_ptr<Document>, model::HardwareCount> documents;
    model::Hardware current = 0;
    model::GameDatabase gameDatabase;
    std::array<bool, model::HardwareCount> modified{};
    std::array<bool, model::HardwareCount> loaded{};
    bool suppressSelectionEvents = false;
    bool silentApply = false;
    OpenMode openMode = OpenMode::NothingOpen;
    QPersistentModelIndex selectedItem;
    QPersistentModelIndex contextItem;
    boost::filesystem::path folderPath;
    boost::filesystem::path filePath;
    std::weak_ptr<model::Node> copiedNode;
    QString searchQuery;
    std::vector<std::weak_ptr<model::Node>> searchResults;
    int searchIndex = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createCentralWidgets();
    void resetDocuments();
    void showLoadError(const boost::filesystem::path& path);
    void setWindowTitleFor(const QString& path);
    bool askToSaveChanges();
    boost::filesystem::path documentPath(model::Hardware console) const;
    bool writeDocument(model::Hardware console);
    bool isOpenConsole(model::Hardware console) const;
    bool fileChangedOnDisk(model::Hardware console) const;
    bool reloadConsole(model::Hardware console);
    bool handleKey(QObject* watched, QKeyEvent* event);
    static bool isAltCombination(const QKeyEvent& event);
    void focusInputPane();
    bool executeAction(std::unique_ptr<model::Action> action);
    bool refuseExistingCrc(const std::string& crc);
    void addGame();
    void addCrc();
    void addCode();
    void editNode();
    void deleteNode();
    void duplicateTarget();
    void duplicateNode(const model::Node::Ptr& parent, int index, const model::Node::Ptr& node);
    void copyNode();
    void pasteNode();
    void undoOrRedo(bool undo);
    void openFolderCommand();
    void openFileCommand();
    void saveAs();
    bool ensureConsoleFile(model::Hardware console);
    void switchConsole(model::Hardware console);
    void importCodeFile();
    void importCheatsFolder();
    void addDatabaseCrcs();
    void search(const QString& text);
    void findNext();
    void onCurrentItemChanged(const QModelIndex& current, const QModelIndex& previous);
    void showContextMenu(const QPoint& position);
    void moveNode(const model::Node::Ptr& parent, int from, int to);
    void recheckDuplicates();
    void setItemCommandsEnabled(const model::Node* node);
    void toggleBar(QWidget* bar, int id);
    void expandAll(bool expand);

    std::unique_ptr<Prompter> prompter_;
    std::map<int, QAction*> actions_;
    std::map<int, QAction*> contextActions_;
    QMenu* consoleMenu_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QToolBar* searchBar_ = nullptr;
    QToolButton* consoleButton_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QSplitter* splitter_ = nullptr;
    CCodeTreeView* treeView_ = nullptr;
    CCodeInputView* inputView_ = nullptr;
    CodeTreeModel* treeModel_ = nullptr;
    QTimer duplicateTimer_;
    bool checkingDisk_ = false;
    bool contextOnEmptySpace_ = false;
};
