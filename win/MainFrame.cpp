// The editor's window: it builds the widgets and the classes that do the work, wires
// them together, runs the commands and holds the window's own keys and events.
#include "MainFrame.h"

#include "BackgroundWork.h"
#include "CodeInputView.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "CommandTable.h"
#include "Dialogs.h"
#include "FileCommands.h"
#include "FrameActions.h"
#include "PaneKeys.h"
#include "PendingInput.h"
#include "Prompter.h"
#include "QtText.h"
#include "StartPage.h"
#include "Texts.h"
#include "TreeController.h"
#include "UiText.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSessionManager>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr int MinimumWidth = 640;
constexpr int MinimumHeight = 480;
constexpr int PaneWidth = 260;
constexpr int MinimumPaneWidth = 200;
constexpr int SearchBoxWidth = 200;
constexpr int SearchBoxHeight = 24;
const QString ApplicationTitle = QStringLiteral("Quillet");

} // namespace

// The icons live in a static library, whose resources the linker keeps only when asked.
static void initResources()
{
    Q_INIT_RESOURCE(quillet);
}

CMainFrame::CMainFrame(std::unique_ptr<Prompter> prompter)
    : prompter_(prompter ? std::move(prompter) : std::make_unique<WidgetPrompter>(this)), workspace_(*prompter_),
      lockWait_(*prompter_, this), dialogs_(*prompter_, remembered_), editCommands_(*prompter_, this),
      importCommands_(workspace_, *prompter_)
{
    initResources();
    connect(&workspace_, &Workspace::documentReloaded, this, &CMainFrame::onDocumentReloaded);
    actions_ = new FrameActions(*this);
    connect(actions_, &FrameActions::triggered, this, &CMainFrame::runCommand);
    createSearchBar();
    createCentralWidgets();
    createCommandClasses();
    statusBar()->showMessage(QStringLiteral(" "));
    // Command states are refreshed whenever the event loop runs out of work.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { updateCommandStates(); });
    qApp->installEventFilter(this);
    // The end of the session asks like closing the window does; while background work
    // (a save, say) runs, it waits for nobody and is refused instead.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (isBackgroundWorkRunning() || (manager.allowsInteraction() && !mayClose()))
            manager.cancel();
    });
    fitMinimumSizeToScreen();
    resize(minimumSize());
    splitter_->setSizes({MinimumWidth - PaneWidth, PaneWidth});
    setWindowTitle(ApplicationTitle);
    setAcceptDrops(true);
    // The layout and console of the last run; a first start keeps the one above.
    model::Hardware console = 0;
    if (remembered_.restoreWindow(*this, *splitter_, console))
        action(CmdToggleToolBar)->setChecked(!actions_->toolBar()->isHidden());
    fileCommands_->setCurrent(console);
    actions_->showConsole(console);
    actions_->updateConsoleMenu(workspace_);
    updateCommandStates();
}

// 640 x 480, or the screen's free area less the window frame where that is smaller; a
// window larger than that area shrinks into it.
void CMainFrame::fitMinimumSizeToScreen()
{
    const QSize fits = screen()->availableSize() - (frameGeometry().size() - geometry().size());
    setMinimumSize(QSize(MinimumWidth, MinimumHeight).boundedTo(fits));
    if (isVisible() && !isMaximized() && !isFullScreen() && (width() > fits.width() || height() > fits.height()))
        resize(size().boundedTo(fits));
}

// The window manager's frame is known once it has placed the window.
void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    fitMinimumSizeToScreen();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    fitMinimumSizeToScreen();
    connect(windowHandle(), &QWindow::screenChanged, this, &CMainFrame::fitMinimumSizeToScreen, Qt::UniqueConnection);
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
}

void CMainFrame::createSearchBar()
{
    addToolBarBreak();
    searchBar_ = addToolBar(ui("検索"));
    searchBar_->setObjectName(QStringLiteral("searchBar"));
    searchBar_->setMovable(false);
    searchBar_->addWidget(new QLabel(ui("検索 "), searchBar_));
    searchBox_ = new QLineEdit(searchBar_);
    searchBox_->setAccessibleName(ui("検索"));
    searchBox_->setFixedSize(SearchBoxWidth, SearchBoxHeight);
    searchBar_->addWidget(searchBox_);
    connect(searchBox_, &QLineEdit::returnPressed, this, [this] {
        if (!searchBox_->text().isEmpty())
            tree_->search(searchBox_->text());
    });
    connect(searchBox_, &QLineEdit::textChanged, this, [this] { tree_->forgetSearch(); });
}

void CMainFrame::createCentralWidgets()
{
    splitter_ = new QSplitter(Qt::Horizontal, this);
    treeModel_ = new CodeTreeModel(this);
    treeView_ = new CCodeTreeView(splitter_);
    treeView_->setCodeModel(treeModel_);
    treeView_->setAccessibleName(ui("コードツリー"));
    inputView_ = new CCodeInputView;
    pendingInput_ = std::make_unique<PendingInput>(*inputView_, *prompter_);
    treeView_->setMinimumWidth(MinimumPaneWidth);
    inputView_->setMinimumWidth(MinimumPaneWidth);
    // The pane scrolls where the window is lower than its fields (large scaling on a
    // small screen).
    auto* paneArea = new QScrollArea(splitter_);
    paneArea->setWidget(inputView_);
    paneArea->setWidgetResizable(true);
    paneArea->setFrameShape(QFrame::NoFrame);
    paneArea->setFocusPolicy(Qt::NoFocus); // no Tab stop of its own: its fields have them
    paneArea->setMinimumWidth(MinimumPaneWidth);
    treeArea_ = new QStackedWidget(splitter_);
    startPage_ = new StartPage(treeArea_);
    treeArea_->addWidget(startPage_);
    treeArea_->addWidget(treeView_);
    treeArea_->setMinimumWidth(MinimumPaneWidth);
    splitter_->addWidget(treeArea_);
    splitter_->addWidget(paneArea);
    splitter_->setChildrenCollapsible(false);
    // The pane keeps its width when the window is resized.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    setCentralWidget(splitter_);
}

// The classes that do the work, and what the window shows again when they tell it.
void CMainFrame::createCommandClasses()
{
    tree_ =
        std::make_unique<TreeController>(workspace_, *treeView_, *treeModel_, *inputView_, *pendingInput_, *prompter_);
    fileCommands_ =
        std::make_unique<FileCommands>(workspace_, *prompter_, *pendingInput_, dialogs_, remembered_, *this);
    connect(tree_.get(), &TreeController::targetChanged, this, &CMainFrame::updateCommandStates);
    connect(fileCommands_.get(), &FileCommands::consoleLoaded, tree_.get(), &TreeController::reportDuplicates);
    connect(fileCommands_.get(), &FileCommands::documentReplaced, this, [this] { tree_->show(current()); });
    connect(fileCommands_.get(), &FileCommands::opened, this, &CMainFrame::setWindowTitleFor);
    connect(fileCommands_.get(), &FileCommands::opened, tree_.get(), &TreeController::forgetPlaces);
    connect(fileCommands_.get(), &FileCommands::recentChanged, actions_, &FrameActions::updateRecentMenu);
    connect(actions_, &FrameActions::recentChosen, fileCommands_.get(), &FileCommands::openRecent);
    actions_->updateRecentMenu(remembered_.recentPaths());
    connect(fileCommands_.get(), &FileCommands::recentChanged, startPage_, &StartPage::setRecentPaths);
    connect(startPage_, &StartPage::recentChosen, fileCommands_.get(), &FileCommands::openRecent);
    connect(startPage_, &StartPage::openRequested, this, [this] { runCommand(CmdOpen); });
    startPage_->setRecentPaths(remembered_.recentPaths());
    connect(fileCommands_.get(), &FileCommands::status, statusBar(),
            [this](const QString& text) { statusBar()->showMessage(text); });
    connect(fileCommands_.get(), &FileCommands::consoleShown, actions_, &FrameActions::showConsole);
    connect(fileCommands_.get(), &FileCommands::filesChanged, this, [this] {
        treeView_->viewport()->update(); // the marks of what an import changed go with a save
        actions_->updateConsoleMenu(workspace_);
        updateCommandStates();
    });
    connect(inputView_, &CCodeInputView::applyRequested, this, &CMainFrame::onCheatEdited);
    connect(treeView_, &CCodeTreeView::deleteRequested, this, [this] { runCommand(CmdDelete); });
    connect(treeView_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { tree_->showContextMenu(*actions_->contextMenu(), at); });
    connect(treeModel_, &CodeTreeModel::moveRequested, this, [this](const model::Node::Ptr& parent, int from, int to) {
        applyEdit(editCommands_.move(currentDocument(), parent, from, to));
    });
}

void CMainFrame::runCommand(int id)
{
    if (id >= CmdConsoleFirst && id < CmdConsoleFirst + model::HardwareCount) {
        fileCommands_->switchConsole(id - CmdConsoleFirst);
        return;
    }
    // An import changes the current tree: the pane's input is settled first.
    const bool imports =
        id == CmdImportCodeFile || id == CmdImportCheatsFolder || id == CmdImportRetroArch || id == CmdAddDatabase;
    if (imports && !pendingInput_->settle())
        return;
    switch (id) {
    case CmdOpen: fileCommands_->openFolderCommand(); break;
    case CmdOpenCodeFile: fileCommands_->openFileCommand(); break;
    case CmdSave: fileCommands_->save(); break;
    case CmdSaveAs: fileCommands_->saveAs(); break;
    case CmdExportRetroArch: fileCommands_->exportRetroArchCheats(); break;
    case CmdImportCodeFile:
    case CmdImportCheatsFolder:
    case CmdImportRetroArch:
    case CmdAddDatabase: applyImport(importCommands_.run(id, current(), dialogs_)); break;
    case CmdExit: close(); break;
    case CmdUndo: undoOrRedo(true); break;
    case CmdRedo: undoOrRedo(false); break;
    case CmdAddGame: applyEdit(editCommands_.addGame(currentDocument())); break;
    case CmdAddCrc: applyEdit(editCommands_.addCrc(currentDocument(), tree_->targetNode())); break;
    case CmdAddCode: applyEdit(editCommands_.addCode(currentDocument(), tree_->targetNode())); break;
    case CmdDuplicate: applyEdit(editCommands_.duplicate(currentDocument(), tree_->targetNode())); break;
    case CmdEdit: applyEdit(editCommands_.edit(currentDocument(), tree_->targetNode())); break;
    case CmdDelete: deleteNode(); break;
    case CmdMoveUp: applyEdit(editCommands_.moveBy(currentDocument(), tree_->targetNode(), -1)); break;
    case CmdMoveDown: applyEdit(editCommands_.moveBy(currentDocument(), tree_->targetNode(), 1)); break;
    case CmdSortGames: applyEdit(editCommands_.sortGames(currentDocument())); break;
    case CmdFind: searchBox_->setFocus(Qt::ShortcutFocusReason); break;
    case CmdFindNext: tree_->findNext(searchBox_->text()); break;
    case CmdExpandAll: tree_->expandAll(true); break;
    case CmdCollapseAll: tree_->expandAll(false); break;
    case CmdToggleToolBar: actions_->toggleBar(actions_->toolBar(), CmdToggleToolBar); break;
    case CmdToggleStatusBar: actions_->toggleBar(statusBar(), CmdToggleStatusBar); break;
    case CmdAbout: {
        CAboutDlg about(this);
        prompter_->runDialog(about);
        break;
    }
    default: break;
    }
    updateCommandStates();
}

QAction* CMainFrame::action(int id) const
{
    return actions_->action(id);
}

QToolBar* CMainFrame::toolBar() const
{
    return actions_->toolBar();
}

QToolButton* CMainFrame::consoleButton() const
{
    return actions_->consoleButton();
}

QMenu* CMainFrame::treeContextMenu() const
{
    return actions_->contextMenu();
}

model::Hardware CMainFrame::current() const
{
    return fileCommands_->current();
}

void CMainFrame::updateCommandStates()
{
    actions_->updateCommandStates(workspace_, current(), tree_->targetNode().get(), pendingInput_->exists());
    showTreeOrStartPage();
}

// An empty window shows how to begin where the tree will be; the focus goes along when
// it was there or nowhere (a recent folder's button is gone once it is opened).
void CMainFrame::showTreeOrStartPage()
{
    QWidget* shown = workspace_.openMode() == OpenMode::NothingOpen ? static_cast<QWidget*>(startPage_) : treeView_;
    if (treeArea_->currentWidget() == shown)
        return;
    const QWidget* focused = focusWidget(); // also while the window is not active
    const bool focusWasThere = !focused || treeArea_->isAncestorOf(focused);
    treeArea_->setCurrentWidget(shown);
    if (focusWasThere)
        focusTreeArea();
}

void CMainFrame::focusTreeArea()
{
    if (treeArea_->currentWidget() == startPage_)
        startPage_->openButton()->setFocus(Qt::OtherFocusReason);
    else
        treeView_->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::setWindowTitleFor(const QString& path, bool readOnly)
{
    const QString shown = readOnly ? path + texts::readOnlyMarker() : path;
    setWindowTitle(path.isEmpty() ? ApplicationTitle : shown + QStringLiteral(" - ") + ApplicationTitle);
}

// The pane's input and then every unsaved change are asked about; false when the user
// stays.
bool CMainFrame::mayClose()
{
    return pendingInput_->settle() && workspace_.askToSaveChanges();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (isBackgroundWorkRunning() || !mayClose()) {
        event->ignore();
        return;
    }
    remembered_.saveWindow(*this, *splitter_, current());
    event->accept();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // After the activation has settled, so that a question asked then does not nest; not
    // while a question of ours is open, which took the activation meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow())
                fileCommands_->checkFilesOnDisk();
        });
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    fileCommands_->openDropped(urls.front().toLocalFile());
}

void CMainFrame::onDocumentReloaded(model::Hardware console)
{
    if (console == current())
        tree_->showKeepingPlace(console);
    statusBar()->showMessage(texts::reloadedFile(pathText(workspace_.documentPath(console))));
    actions_->updateConsoleMenu(workspace_);
    updateCommandStates();
}

// Update in the pane; the file is written at once when the user says so.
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
    workspace_.writeDocument(current());
    updateCommandStates();
}

void CMainFrame::markModified()
{
    workspace_.setModified(current(), true);
    updateCommandStates();
}

void CMainFrame::applyEdit(CommandOutcome outcome)
{
    if (outcome == CommandOutcome::Changed)
        markModified();
}

// The question names the item; input the pane holds is settled after it, before the item goes.
void CMainFrame::deleteNode()
{
    const QModelIndex item = tree_->targetItem();
    const model::Node::Ptr target = treeModel_->nodeOf(item);
    if (!target || !editCommands_.confirmDelete(item.data().toString()) || !pendingInput_->settle())
        return;
    applyEdit(editCommands_.remove(currentDocument(), target));
}

// Input the pane holds is settled first; the user then gives the command again.
void CMainFrame::undoOrRedo(bool undo)
{
    if (pendingInput_->exists())
        pendingInput_->settle();
    else
        applyEdit(editCommands_.undoOrRedo(currentDocument(), undo));
}

// What a paste brought that is not valid here stays in the status bar too.
void CMainFrame::pasteNode()
{
    applyEdit(editCommands_.paste(currentDocument(), tree_->selectedNode(), current()));
    if (!editCommands_.pasteReport().isEmpty())
        statusBar()->showMessage(editCommands_.pasteReport());
}

// What was imported is shown afresh.
void CMainFrame::applyImport(CommandOutcome outcome)
{
    if (outcome != CommandOutcome::Changed)
        return;
    tree_->show(current());
    markModified();
    actions_->updateConsoleMenu(workspace_);
}

// F6 and Ctrl+F work everywhere; Tab, Ctrl+C and Ctrl+V are the tree's own; shortcuts
// of the window do not reach the frame while the cheat pane has the focus, except the
// menus' Alt+letter and Ctrl+S, which saves what is typed there too. No Alt combination
// reaches a field of the pane as typed text. The filter sits on the application, since
// F6 and Ctrl+F work from every widget.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (tree_->isStaleInput(watched, *event))
        return true;
    const bool inPane = inputView_->isAncestorOf(qobject_cast<QWidget*>(watched));
    if (event->type() == QEvent::KeyPress && isActiveWindow()) {
        auto* key = static_cast<QKeyEvent*>(event);
        return handleKey(watched, key) || (inPane && isAltCombination(*key))
               || QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride && inPane && !reachesFrameFromPane(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::handleKey(QObject* watched, QKeyEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    if (event->key() == Qt::Key_F6) {
        if (!treeView_->hasFocus() || !inputView_->focusFirstField())
            focusTreeArea();
        return true;
    }
    if (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier)) {
        runCommand(CmdFind);
        return true;
    }
    if (widget != treeView_)
        return false;
    const Qt::KeyboardModifiers moveKeys = Qt::AltModifier | Qt::ShiftModifier;
    if (event->key() == Qt::Key_Tab)
        return inputView_->focusFirstField();
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && event->modifiers() == moveKeys)
        runCommand(event->key() == Qt::Key_Up ? CmdMoveUp : CmdMoveDown);
    else if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
        tree_->showContextMenu(*actions_->contextMenu(), treeView_->visualRect(treeView_->currentIndex()).center());
    else if (event->matches(QKeySequence::Copy))
        editCommands_.copy(tree_->selectedNode());
    else if (event->matches(QKeySequence::Paste))
        pasteNode();
    else
        return false;
    return true;
}
