#pragma once

#include "Hardware.h"

#include <QObject>

#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;
class Workspace;

namespace model {
class Node;
}

// The window's commands as actions, built from the command table: the menus, the tree's
// context menu, the tool bar with its console button, and which commands are enabled.
// Choosing one emits `triggered` with the command; it never calls the window back.
class FrameActions : public QObject {
    Q_OBJECT

public:
    // Puts the menus and the tool bar into `window`.
    explicit FrameActions(QMainWindow& window);

    QAction* action(int id) const;
    QMenu* contextMenu() const { return contextMenu_; }
    QToolBar* toolBar() const { return toolBar_; }
    QToolButton* consoleButton() const { return consoleButton_; }

    // Every command's enabled state from what is open, the item commands from `target`.
    // Save is there for unsaved changes and for input the pane has not applied yet.
    void updateCommandStates(const Workspace& workspace, model::Hardware current, const model::Node* target,
                             bool inputPending);
    // The item commands follow the kind of the node; none without one.
    void updateItemCommands(const model::Node* node);
    // The console menu marks the consoles with unsaved changes.
    void updateConsoleMenu(const Workspace& workspace);
    // The console shown: its radio mark and the tool bar button's text.
    void showConsole(model::Hardware console);
    // Shows or hides a bar; the command's check mark follows.
    void toggleBar(QWidget* bar, int id);
    // ファイル › 最近使ったフォルダ: the paths, newest first, numbered as their keys.
    void updateRecentMenu(const QStringList& paths);
    QMenu* recentMenu() const { return recentMenu_; }

signals:
    void triggered(int id);
    void recentChosen(const QString& path);

private:
    void createActions(QMainWindow& window);
    void createMenus(QMainWindow& window);
    void createToolBar(QMainWindow& window);

    std::map<int, QAction*> actions_;
    std::map<int, QAction*> contextActions_;
    QMenu* consoleMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QToolButton* consoleButton_ = nullptr;
};
