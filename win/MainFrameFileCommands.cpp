// Opening folders and files, saving a copy, switching consoles, dropped files.
#include "MainFrame.h"

#include "FrameActions.h"
#include "PendingInput.h"
#include "BackgroundWork.h"
#include "CodeFileWriter.h"
#include "CodeInputView.h"
#include "Exceptions.h"
#include "Prompter.h"
#include "QtText.h"
#include "Texts.h"
#include "UiText.h"
#include "WaitCursor.h"

#include <boost/filesystem/operations.hpp>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

namespace fs = boost::filesystem;

// A folder or file dialog that starts where the same dialog was last used.
QString CMainFrame::chooseFolder(const QString& dialog, const QString& title)
{
    // An empty result is treated as a cancelled dialog, so the remembered folder for this dialog
    // key changes only when the user actually picks something.
    const QString chosen = prompter_->chooseFolder(title, remembered_.folder(dialog));
    if (!chosen.isEmpty())
        remembered_.rememberChoice(dialog, chosen);
    return chosen;
}

QString CMainFrame::chooseOpenFile(const QString& dialog, const QString& filter)
{
    const QString chosen = prompter_->chooseOpenFile(filter, remembered_.folder(dialog));
    if (!chosen.isEmpty())
        remembered_.rememberChoice(dialog, chosen);
    return chosen;
}

void CMainFrame::openFolderCommand()
{
    // The dialog comes first and closeAll only after a choice, so cancelling the dialog leaves
    // open documents untouched; a refused closeAll opens nothing.
    const QString folder = chooseFolder(QStringLiteral("open"), texts::chooseCheatsFolder());
    if (!folder.isEmpty() && closeAll())
        openFolder(toPath(folder));
}

void CMainFrame::openFileCommand()
{
    const QString file = chooseOpenFile(QStringLiteral("openCodeFile"), texts::openCodeFileFilter());
    if (!file.isEmpty() && closeAll())
        openFile(toPath(file));
}

void CMainFrame::saveAs()
{
    // The dialog starts in the folder of the current console's document, with that console's
    // standard file name proposed.
    const QString chosen =
        prompter_->chooseSaveFile(pathText(workspace_.documentPath(current_).parent_path()),
                                  toQString(model::HardwareCodeFileNames[current_]), texts::saveCodeFileFilter());
    if (chosen.isEmpty())
        return;
    // A name without an extension gets ".xml".
    const QString file = QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".xml") : chosen;
    // Held until the function returns, so it covers both the write and any error box.
    const WaitCursor wait;
    try {
        // Only std::runtime_error is caught and shown; anything else leaves this method.
        model::writeCodeFile(toPath(file), *currentDocument().root);
    } catch (const std::runtime_error& error) {
        prompter_->showError(error);
    }
}

// Offers to create a console's missing code file in the open folder.
bool CMainFrame::ensureConsoleFile(model::Hardware console)
{
    // An existing file needs no question; otherwise the console is usable only if the user says
    // Yes and the file is then created.
    if (workspace_.consoleFileExists(console))
        return true;
    if (prompter_->message(QMessageBox::Question, texts::confirmCaption(),
                           texts::createMissingFile(ui(model::HardwareDisplayNames[console])),
                           QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    return workspace_.createConsoleFile(console);
}

void CMainFrame::switchConsole(model::Hardware console)
{
    // Cancel on the pending-input question aborts the switch with nothing changed.
    if (!pendingInput_->settle())
        return;
    // Whatever settle left in the pane is reloaded, so no edit carries across to the other
    // console.
    pendingInput_->drop();
    // A console is loaded on its first visit only; duplicates are reported just when that load
    // succeeded.
    if (!workspace_.isLoaded(console)) {
        if (!ensureConsoleFile(console))
            return;
        if (loadConsole(console))
            reportDuplicates(console);
    }
    current_ = console;
    actions_->showConsole(console);
    // When database versions were added, the undo history is cleared, so those additions are not
    // an undoable step.
    if (workspace_.gameDatabase().addVersionsTo(workspace_.document(console).root, console) > 0)
        workspace_.document(console).history.clear();
    rebuildTree();
    updateCommandStates();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepting here is what allows the drop to arrive at dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    // Only the first dropped URL is used.
    const QString path = urls.front().toLocalFile();
    // When the frame is busy the open is queued instead; otherwise it runs at once.
    if (!deferWhileBusy([this, path] { openDropped(path); }))
        openDropped(path);
}

// A code file (".xml" or ".txt" in any case) opens as a file, a folder as a folder;
// anything else is refused or ignored.
void CMainFrame::openFromCommandLine(const QString& path)
{
    // While busy, the call queues itself with the same path and checks again when it runs.
    if (deferWhileBusy([this, path] { openFromCommandLine(path); }))
        return;
    const QFileInfo info(path);
    // A path that is neither file nor folder is refused with a warning.
    if (info.isFile() || info.isDir())
        openDropped(path);
    else
        prompter_->message(QMessageBox::Warning, QString(), texts::cannotOpenDropped(info.fileName()));
}

void CMainFrame::openDropped(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile()) {
        // A file must have a code file name; otherwise a warning is shown and no open document is
        // closed.
        if (!model::isCodeFileName(toPath(path))) {
            prompter_->message(QMessageBox::Warning, QString(), texts::cannotOpenDropped(info.fileName()));
            return;
        }
        if (closeAll())
            openFile(toPath(path));
    } else if (info.isDir()) {
        if (closeAll())
            openFolder(toPath(path));
    }
}
