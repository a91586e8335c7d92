#include "MainFrame.h"

#include "PendingInput.h"
#include "BackgroundWork.h"
#include "CodeEdit.h"
#include "CodeInputView.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "CommandTable.h"
#include "FrameActions.h"
#include "Dialogs.h"
#include "Prompter.h"
#include "QtText.h"
#include "UiText.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSessionManager>
#include <QSplitter>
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
      lockWait_(*prompter_, this), editCommands_(*prompter_, this), importCommands_(workspace_, *prompter_)
{
    initResources();
    connect(&workspace_, &Workspace::treeChanged, this, &CMainFrame::onModelChanged);
    connect(&workspace_, &Workspace::documentReloaded, this, &CMainFrame::onDocumentReloaded);
    actions_ = new FrameActions(*this);
    connect(actions_, &FrameActions::triggered, this, &CMainFrame::runCommand);
    createSearchBar();
    createCentralWidgets();
    statusBar()->showMessage(QStringLiteral(" "));
    duplicateTimer_.setSingleShot(true);
    connect(&duplicateTimer_, &QTimer::timeout, this, [this] { recheckDuplicates(); });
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
    if (remembered_.restoreWindow(*this, *splitter_, current_))
        action(CmdToggleToolBar)->setChecked(!actions_->toolBar()->isHidden());
    actions_->showConsole(current_);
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
            search(searchBox_->text());
    });
    connect(searchBox_, &QLineEdit::textChanged, this, [this] { treeSearch_.forget(); });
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
    paneArea->setMinimumWidth(MinimumPaneWidth);
    splitter_->addWidget(treeView_);
    splitter_->addWidget(paneArea);
    splitter_->setChildrenCollapsible(false);
    // The pane keeps its width when the window is resized.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    setCentralWidget(splitter_);

    connect(inputView_, &CCodeInputView::applyRequested, this, &CMainFrame::onCheatEdited);
    connect(treeView_, &CCodeTreeView::itemSelected, this, &CMainFrame::onItemSelected);
    connect(treeView_, &CCodeTreeView::deleteRequested, this, [this] { runCommand(CmdDelete); });
    connect(treeView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { showContextMenu(at); });
    connect(treeModel_, &CodeTreeModel::moveRequested, this, &CMainFrame::moveNode);
}

void CMainFrame::runCommand(int id)
{
    if (id >= CmdConsoleFirst && id < CmdConsoleFirst + model::HardwareCount) {
        switchConsole(id - CmdConsoleFirst);
        actions_->showConsole(current_); // a click marked the item before the switch could be refused
        return;
    }
    // An import changes the current tree: the pane's input is settled first.
    const bool imports =
        id == CmdImportCodeFile || id == CmdImportCheatsFolder || id == CmdImportRetroArch || id == CmdAddDatabase;
    if (imports && !pendingInput_->settle())
        return;
    switch (id) {
    case CmdOpen: openFolderCommand(); break;
    case CmdOpenCodeFile: openFileCommand(); break;
    case CmdSave: save(); break;
    case CmdSaveAs: saveAs(); break;
    case CmdImportCodeFile: importCodeFile(); break;
    case CmdImportCheatsFolder: importCheatsFolder(); break;
    case CmdImportRetroArch: importRetroArchCheats(); break;
    case CmdAddDatabase: addDatabaseCrcs(); break;
    case CmdExit: close(); break;
    case CmdUndo: undoOrRedo(true); break;
    case CmdRedo: undoOrRedo(false); break;
    case CmdAddGame: applyEdit(editCommands_.addGame(currentDocument())); break;
    case CmdAddCrc: applyEdit(editCommands_.addCrc(currentDocument(), targetNode())); break;
    case CmdAddCode: applyEdit(editCommands_.addCode(currentDocument(), targetNode())); break;
    case CmdDuplicate: applyEdit(editCommands_.duplicate(currentDocument(), targetNode())); break;
    case CmdEdit: applyEdit(editCommands_.edit(currentDocument(), targetNode())); break;
    case CmdDelete: deleteNode(); break;
    case CmdFind: searchBox_->setFocus(Qt::ShortcutFocusReason); break;
    case CmdFindNext: findNext(); break;
    case CmdExpandAll: expandAll(true); break;
    case CmdCollapseAll: expandAll(false); break;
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

model::Node::Ptr CMainFrame::targetNode() const
{
    if (contextOnEmptySpace_)
        return nullptr;
    return treeModel_->nodeOf(contextItem_.isValid() ? QModelIndex(contextItem_) : QModelIndex(selectedItem_));
}

void CMainFrame::updateCommandStates()
{
    actions_->updateCommandStates(workspace_, current_, targetNode().get(), pendingInput_->exists());
}

void CMainFrame::setWindowTitleFor(const QString& path)
{
    setWindowTitle(path.isEmpty() ? ApplicationTitle : path + QStringLiteral(" - ") + ApplicationTitle);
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
    remembered_.saveWindow(*this, *splitter_, current_);
    event->accept();
}
