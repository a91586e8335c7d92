// The frame's side of the imports: choosing the files, and showing what was imported.
#include "MainFrame.h"

#include "FrameActions.h"
#include "Prompter.h"
#include "Texts.h"

void CMainFrame::applyImport(CommandOutcome outcome)
{
    // Outcomes other than Changed leave the tree, the modified mark and the console menu as they
    // were.
    if (outcome != CommandOutcome::Changed)
        return;
    rebuildTree();
    markModified();
    actions_->updateConsoleMenu(workspace_);
}

void CMainFrame::importCodeFile()
{
    // Each dialog key keeps its own remembered folder, so this import starts apart from the Open
    // dialog.
    const QString file = chooseOpenFile(QStringLiteral("importCodeFile"), texts::openCodeFileFilter());
    if (!file.isEmpty())
        applyImport(importCommands_.importCodeFile(current_, file));
}

void CMainFrame::importCheatsFolder()
{
    const QString chosen = chooseFolder(QStringLiteral("importFolder"), texts::chooseImportFolder());
    if (!chosen.isEmpty())
        applyImport(importCommands_.importCheatsFolder(chosen));
}

void CMainFrame::addDatabaseCrcs()
{
    const QString file = chooseOpenFile(QStringLiteral("database"), texts::databaseFilter());
    if (!file.isEmpty())
        applyImport(importCommands_.addDatabaseCrcs(current_, file));
}

// The cheat files or folders, then the DAT files (those chosen last for this console
// preselected).
void CMainFrame::importRetroArchCheats()
{
    // Two dialogs in turn; cancelling either one stops the import before anything is read.
    const QString chtDialog = QStringLiteral("importCht");
    const QStringList sources = prompter_->chooseOpenFiles(
        {texts::chooseChtFiles(), texts::chtFilter(), remembered_.folder(chtDialog), {}, true});
    if (sources.isEmpty())
        return;
    // The first chosen file sets where this dialog opens next time.
    remembered_.rememberChoice(chtDialog, sources.first());
    const QString datDialog = QStringLiteral("datFiles");
    const QStringList dats =
        prompter_->chooseOpenFiles({texts::chooseDatFiles(), texts::datFilter(), remembered_.folder(datDialog),
                                    importCommands_.datFiles(current_), false});
    if (dats.isEmpty())
        return;
    remembered_.rememberChoice(datDialog, dats.first());
    applyImport(importCommands_.importRetroArchCheats(current_, sources, dats));
}
