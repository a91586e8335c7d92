#pragma once

#include "Hardware.h"

// The editor's commands; the numbers identify them in menus, the toolbar and tests.
enum CommandId : int {
    CmdOpen = 57601,
    CmdOpenCodeFile = 32803,
    CmdSave = 57603,
    CmdSaveAs = 32832,
    CmdImportCodeFile = 32800,
    CmdImportCheatsFolder = 32836,
    CmdImportRetroArch = 32837,
    CmdExportRetroArch = 32838,
    CmdAddDatabase = 32834,
    CmdExit = 57665,
    CmdUndo = 57643,
    CmdRedo = 57644,
    CmdAddGame = 4096,
    CmdAddCrc = 32810,
    CmdAddCode = 4097,
    CmdDuplicate = 32805,
    CmdEdit = 32815,
    CmdDelete = 4098,
    CmdMoveUp = 4354,
    CmdMoveDown = 4355,
    CmdSortGames = 4356,
    CmdFind = 57636,
    CmdFindNext = 57640,
    CmdConsoleFirst = 32792, // 32792 + console index, up to 32798
    CmdExpandAll = 4352,
    CmdCollapseAll = 4353,
    CmdToggleToolBar = 59392,
    CmdToggleStatusBar = 59393,
    CmdAbout = 57664,
};

// The console commands are the consoles' own command numbers, in console order.
constexpr bool consoleCommandsFollowTheConsoles()
{
    for (int console = 0; console < model::HardwareCount; ++console)
        if (model::HardwareCommandIds[console] != CmdConsoleFirst + console)
            return false;
    return true;
}
static_assert(consoleCommandsFollowTheConsoles());
