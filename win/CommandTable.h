#pragma once

#include "CommandId.h"

#include <QKeySequence>
#include <QString>

#include <utility>
#include <vector>

// One row of the command table: what the menus, the toolbar and the shortcuts are built from.
struct CommandInfo {
    CommandId id;
    const char* label; // menu label, UTF-8
    QKeySequence shortcut; // empty when none
    const char* statusText; // status bar text, then "\n" and the tooltip; may be empty
    const char* icon = nullptr; // the tool bar's picture, an SVG of the resources' "icons"
};

const std::vector<CommandInfo>& commandTable();

// The commands of each menu, 0 for a separator.
extern const std::vector<int> FileMenu;
extern const std::vector<int> EditMenu;
extern const std::vector<int> ViewMenu;
extern const std::vector<int> HelpMenu;
extern const std::vector<int> ToolBarButtons;
// The tree's context menu has labels of its own: (command, label), command 0 a separator.
extern const std::vector<std::pair<int, const char*>> TreeContextMenu;
