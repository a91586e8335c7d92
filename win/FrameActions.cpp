/*
 * Builds every command as a QAction owned by the window, then places those same actions in the
 * menu bar, the tool bar and the console button's menu, so one action's enabled and checked state
 * shows everywhere at once. The tree's context menu has separate actions in contextActions_, which
 * updateItemCommands keeps in step. Actions only emit triggered or recentChosen; the owner calls
 * the update methods to refresh state from the workspace.
 */
#include "FrameActions.h"

#include "CommandTable.h"
#include "Node.h"
#include "UiText.h"
#include "Workspace.h"

#include <QActionGroup>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>

// Order matters: the menus and tool bar fetch actions with at(), which throws for an id
// createActions did not add, and the console button needs the consoleMenu_ that createMenus
// builds.
FrameActions::FrameActions(QMainWindow& window) : QObject(&window)
{
    createActions(window);
    createMenus(window);
    createToolBar(window);
}

void FrameActions::createActions(QMainWindow& window)
{
    for (const CommandInfo& info : commandTable()) {
        const QString label = ui(info.label);
        auto* action = new QAction(label, &window);
        action->setData(info.id);
        if (!info.shortcut.isEmpty())
            action->setShortcut(info.shortcut);
        // A status text may hold two lines: the first becomes the status tip and the second the
        // tool tip. With one line, the tool tip is the label up to its first '(', so "Save(&S)"
        // gives "Save".
        const QStringList texts = ui(info.statusText).split(QLatin1Char('\n'));
        action->setStatusTip(texts.value(0));
        action->setToolTip(texts.size() > 1 ? texts[1] : label.section(QLatin1Char('('), 0, 0));
        if (info.icon)
            action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(info.icon))));
        connect(action, &QAction::triggered, this, [this, id = info.id] { emit triggered(id); });
        actions_[info.id] = action;
    }
    // One exclusive group: a radio mark, always on the current console.
    auto* consoles = new QActionGroup(&window);
    // Console n is stored and emitted as CmdConsoleFirst + n, so console 2 emits CmdConsoleFirst +
    // 2; its data holds HardwareCommandIds[n] instead.
    for (int console = 0; console < model::HardwareCount; ++console) {
        auto* action = new QAction(ui(model::HardwareDisplayNames[console]), consoles);
        action->setData(model::HardwareCommandIds[console]);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, console] { emit triggered(CmdConsoleFirst + console); });
        actions_[CmdConsoleFirst + console] = action;
    }
    // Both bars start visible, so their toggles start checked.
    for (const int id : {CmdToggleToolBar, CmdToggleStatusBar}) {
        actions_[id]->setCheckable(true);
        actions_[id]->setChecked(true);
    }
    // Added to the window itself, these shortcuts keep working while the tool bar that holds them
    // is hidden.
    window.addActions(QList<QAction*>{actions_[CmdOpen], actions_[CmdSave], actions_[CmdUndo], actions_[CmdRedo],
                                      actions_[CmdAddGame], actions_[CmdAddCrc], actions_[CmdAddCode],
                                      actions_[CmdDuplicate], actions_[CmdEdit], actions_[CmdFindNext]});
}

void FrameActions::createMenus(QMainWindow& window)
{
    auto addMenu = [this, &window](const QString& title, const std::vector<int>& ids) {
        QMenu* menu = window.menuBar()->addMenu(title);
        for (const int id : ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(actions_.at(id));
        }
        return menu;
    };
    QMenu* fileMenu = addMenu(ui("ファイル(&F)"), FileMenu);
    recentMenu_ = new QMenu(ui("最近使ったフォルダ(&U)"), fileMenu);
    // The recent submenu is inserted ahead of the Save action.
    fileMenu->insertMenu(actions_.at(CmdSave), recentMenu_);
    addMenu(ui("編集(&E)"), EditMenu);
    consoleMenu_ = window.menuBar()->addMenu(ui("コードタイプ(&S)"));
    for (int console = 0; console < model::HardwareCount; ++console)
        consoleMenu_->addAction(actions_.at(CmdConsoleFirst + console));
    addMenu(ui("表示(&V)"), ViewMenu);
    addMenu(ui("ヘルプ(&H)"), HelpMenu);

    contextMenu_ = new QMenu(&window);
    // An id of 0 is a separator here, as in the menu and tool bar lists. These actions are
    // separate from the main ones, but each emits the same command id.
    for (const auto& [id, label] : TreeContextMenu) {
        if (id == 0) {
            contextMenu_->addSeparator();
            continue;
        }
        QAction* action = contextMenu_->addAction(ui(label));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id = id] { emit triggered(id); });
        contextActions_[id] = action;
    }
}

void FrameActions::updateRecentMenu(const QStringList& paths)
{
    recentMenu_->clear();
    for (int index = 0; index < paths.size(); ++index) {
        const QString path = paths[index];
        // Entries are numbered from 1 with an ampersand, so the first shows as "&1 path" and its
        // digit is the access key.
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(path));
        connect(action, &QAction::triggered, this, [this, path] { emit recentChosen(path); });
    }
    // An empty list gets one disabled placeholder, so the submenu never opens empty.
    if (paths.isEmpty())
        recentMenu_->addAction(ui("（なし）"))->setEnabled(false);
}

void FrameActions::createToolBar(QMainWindow& window)
{
    toolBar_ = window.addToolBar(ui("ツール バー"));
    toolBar_->setObjectName(QStringLiteral("toolBar")); // the name its place is saved under
    toolBar_->setMovable(false);
    for (const int id : ToolBarButtons) {
        if (id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* action = actions_.at(id);
        toolBar_->addAction(action);
        // A screen reader says what the button does, not the menu label with its key.
        toolBar_->widgetForAction(action)->setAccessibleName(action->toolTip());
    }
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->addSeparator();
    consoleButton_ = new QToolButton(toolBar_);
    consoleButton_->setPopupMode(QToolButton::InstantPopup);
    consoleButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    consoleButton_->setMenu(consoleMenu_);
    toolBar_->addWidget(consoleButton_);
}

QAction* FrameActions::action(int id) const
{
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void FrameActions::updateCommandStates(const Workspace& workspace, model::Hardware current, const model::Node* target,
                                       bool inputPending)
{
    const bool anyModified = workspace.anyModified();
    const bool currentLoaded = workspace.isLoaded(current);
    const model::ActionHistory& history = workspace.document(current).history;
    actions_[CmdSave]->setEnabled(anyModified || (inputPending && currentLoaded));
    for (const int id : {CmdSaveAs, CmdImportCodeFile, CmdImportRetroArch, CmdExportRetroArch, CmdAddGame})
        actions_[id]->setEnabled(currentLoaded);
    // Importing a cheats folder and switching consoles need a whole folder open; adding a database
    // needs only something open.
    actions_[CmdImportCheatsFolder]->setEnabled(workspace.openMode() == OpenMode::FolderOpen);
    actions_[CmdAddDatabase]->setEnabled(workspace.openMode() != OpenMode::NothingOpen);
    // Sorting needs at least two games under the root.
    actions_[CmdSortGames]->setEnabled(currentLoaded && workspace.document(current).root->children().size() > 1);
    actions_[CmdUndo]->setEnabled(history.canUndo());
    actions_[CmdRedo]->setEnabled(history.canRedo());
    for (int console = 0; console < model::HardwareCount; ++console)
        actions_[CmdConsoleFirst + console]->setEnabled(workspace.openMode() == OpenMode::FolderOpen);
    updateItemCommands(target);
}

void FrameActions::updateItemCommands(const model::Node* node)
{
    using model::NodeType;
    // Without a node the type counts as Root, so every kind test below is false; without a parent,
    // place is -1 and both moves are off.
    const NodeType type = node ? node->type : NodeType::Root;
    const bool game = type == NodeType::Game;
    const bool version = type == NodeType::Version;
    const bool cheat = type == NodeType::Cheat;
    const model::Node::Ptr parent = node ? node->parent().lock() : nullptr;
    // For a node at index 0 of 3 siblings, place is 0: Move Up is off, and Move Down is on since 0
    // + 1 < 3.
    const int place = parent ? parent->indexOf(node) : -1;
    const std::pair<int, bool> states[] = {
        {CmdAddCode, version || cheat},
        {CmdAddCrc, game || version},
        {CmdDelete, game || version || cheat},
        {CmdDuplicate, game || version || cheat},
        {CmdEdit, game || version},
        {CmdMoveUp, place > 0},
        {CmdMoveDown, place >= 0 && place + 1 < static_cast<int>(parent->children().size())},
    };
    for (const auto& [id, enabled] : states) {
        actions_[id]->setEnabled(enabled);
        contextActions_[id]->setEnabled(enabled);
    }
    // The context Add Game copies the main action, which updateCommandStates enables for a loaded
    // console before it calls this method.
    contextActions_[CmdAddGame]->setEnabled(actions_[CmdAddGame]->isEnabled());
}

void FrameActions::updateConsoleMenu(const Workspace& workspace)
{
    for (int console = 0; console < model::HardwareCount; ++console) {
        // A console whose root has the Modified flag gets " *" after its name.
        const bool marked = workspace.document(console).root->testFlag(model::Node::Modified);
        actions_[CmdConsoleFirst + console]->setText(ui(model::HardwareDisplayNames[console])
                                                     + (marked ? QStringLiteral(" *") : QString()));
    }
}

void FrameActions::showConsole(model::Hardware console)
{
    // Each action is set explicitly, so the mark is right even after a refused switch.
    for (int index = 0; index < model::HardwareCount; ++index)
        actions_[CmdConsoleFirst + index]->setChecked(index == console);
    consoleButton_->setText(ui(model::HardwareDisplayNames[console]));
}

void FrameActions::toggleBar(QWidget* bar, int id)
{
    // The check mark is read back from the bar after the change, so it always matches the bar.
    bar->setVisible(!bar->isVisible());
    actions_[id]->setChecked(bar->isVisible());
}
