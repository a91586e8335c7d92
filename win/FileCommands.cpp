/*
 * Carries out the file menu and the opening of folders, files, dropped paths and recent entries on
 * top of the workspace, which holds the documents and reads and writes the disk. Opening first
 * settles the pane's pending input and closes everything, asking to save. The workspace then
 * loads, and signals tell the window, in a fixed order, which console is shown, what was opened,
 * that the tree was replaced and that file state changed. After each open, offerRecovery() offers
 * the unsaved copies that crashes left. current_ picks the document that save-as, export and the
 * dialogs' start folders use.
 */
#include "FileCommands.h"

#include "AtomicFileWriter.h"
#include "BackgroundWork.h"
#include "CheatsFolder.h"
#include "CodeFileWriter.h"
#include "Dialogs.h"
#include "FileDialogs.h"
#include "PendingInput.h"
#include "Prompter.h"
#include "QtText.h"
#include "RememberedState.h"
#include "RetroArchExport.h"
#include "Texts.h"
#include "UiText.h"
#include "WaitCursor.h"
#include "Workspace.h"

#include <boost/filesystem/operations.hpp>

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace fs = boost::filesystem;

namespace {

// The stamp counts nanoseconds since the epoch: dividing by 1,000,000 turns 1,500,000,000 ns into
// 1500 ms and drops anything under a millisecond. The text is in local time, to the second.
QString toLocalTime(std::int64_t nanoseconds)
{
    return QDateTime::fromMSecsSinceEpoch(nanoseconds / 1000000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// What is opened goes to the top of the recent list.
FileCommands::FileCommands(Workspace& workspace, Prompter& prompter, PendingInput& pendingInput, FileDialogs& dialogs,
                           RememberedState& remembered, QWidget& dialogParent)
    : workspace_(workspace), prompter_(prompter), pendingInput_(pendingInput), dialogs_(dialogs),
      remembered_(remembered), dialogParent_(dialogParent)
{
    // closeAll() emits opened with an empty path, which must not enter the recent list.
    connect(this, &FileCommands::opened, this, [this](const QString& path) {
        if (path.isEmpty())
            return;
        remembered_.rememberOpened(path);
        emit recentChanged(remembered_.recentPaths());
    });
}

void FileCommands::openFolderCommand()
{
    const QString folder =
        dialogs_.chooseFolder(QStringLiteral("open"), texts::chooseCheatsFolder(), folderOfWhatIsOpen());
    // closeAll() runs only after a folder is chosen, so cancelling the dialog keeps what is open;
    // it also refuses when the user cancels saving.
    if (!folder.isEmpty() && closeAll())
        openFolder(toPath(folder));
}

void FileCommands::openFileCommand()
{
    const QString file =
        dialogs_.chooseOpenFile(QStringLiteral("openCodeFile"), texts::openCodeFileFilter(), folderOfWhatIsOpen());
    if (!file.isEmpty() && closeAll())
        openFile(toPath(file));
}

// The folder of what is open, for the dialogs to start in; empty when nothing is.
QString FileCommands::folderOfWhatIsOpen() const
{
    switch (workspace_.openMode()) {
    case OpenMode::FolderOpen: return pathText(workspace_.folderPath());
    // With one file open, the dialogs start in that file's own folder.
    case OpenMode::FileOpen: return pathText(workspace_.documentPath(current_).parent_path());
    case OpenMode::NothingOpen: break;
    }
    return QString();
}

bool FileCommands::openFolder(const fs::path& path)
{
    // The workspace is given the folder cheatsFolderIn() derives from the chosen path, and the
    // opened signal names the workspace's folder.
    workspace_.openFolder(model::cheatsFolderIn(path));
    emit consoleShown(current_);
    emit opened(pathText(workspace_.folderPath()), workspace_.cannotSaveInPlace());
    // Only the current console is loaded now; others load when switchConsole() first shows them.
    // Recovery is offered after the tree is announced, so that a restored copy replaces the tree
    // just shown.
    loadConsole(current_);
    emit documentReplaced();
    offerRecovery();
    emit filesChanged();
    // Opening a folder always reports success; a console that fails to load is simply left
    // unloaded.
    return true;
}

bool FileCommands::openFile(const fs::path& path)
{
    // The picker starts at the console the file name suggests, or at the first one when it
    // suggests none; cancelling opens nothing.
    CSelectHardwareDlg dialog(model::hardwareFromFileName(path).value_or(0), &dialogParent_);
    return prompter_.runDialog(dialog) == QDialog::Accepted && openFileAs(path, dialog.index);
}

bool FileCommands::openFileAs(const fs::path& path, model::Hardware console)
{
    if (!workspace_.openFile(path, console))
        return false;
    // current_ is set before the signals, so their receivers see the new console.
    current_ = console;
    emit opened(pathText(path), workspace_.cannotSaveInPlace());
    emit consoleShown(current_);
    emit consoleLoaded(current_);
    emit documentReplaced();
    offerRecovery();
    emit filesChanged();
    return true;
}

void FileCommands::openWhatHasRecoveryCopies()
{
    const std::vector<RecoveryRecord> records = workspace_.recovery().records();
    if (records.empty())
        return;
    // Only the first record's file or folder is opened; opening it runs offerRecovery(), which
    // then offers that target's copies.
    const RecoveryRecord& first = records.front();
    if (first.inFolder)
        openFolder(first.codeFile.parent_path());
    else
        openFileAs(first.codeFile, first.console);
}

// A code file (".xml" or ".txt" in any case) opens as a file, a folder as a folder;
// anything else is refused or ignored.
void FileCommands::openDropped(const QString& path)
{
    // While the window is busy, the open is queued with its own copy of the path and runs again
    // later.
    if (deferWhileBusy(*this, [this, path] { openDropped(path); }))
        return;
    const QFileInfo info(path);
    // A path that is neither a file nor a folder falls through, and nothing happens.
    if (info.isFile()) {
        if (!model::isCodeFileName(toPath(path))) {
            prompter_.message(QMessageBox::Warning, QString(), texts::cannotOpenDropped(info.fileName()));
            return;
        }
        if (closeAll())
            openFile(toPath(path));
    } else if (info.isDir()) {
        if (closeAll())
            openFolder(toPath(path));
    }
}

void FileCommands::openFromCommandLine(const QString& path)
{
    if (deferWhileBusy(*this, [this, path] { openFromCommandLine(path); }))
        return;
    const QFileInfo info(path);
    // Existing paths take the drop path, which defers again while busy; a missing one is reported
    // by name.
    if (info.isFile() || info.isDir())
        openDropped(path);
    else
        prompter_.message(QMessageBox::Warning, QString(), texts::cannotOpenDropped(info.fileName()));
}

void FileCommands::openRecent(const QString& path)
{
    // An entry that no longer exists is reported and dropped from the list, and the window gets
    // the shortened list.
    if (QFileInfo::exists(path)) {
        openDropped(path);
        return;
    }
    prompter_.message(QMessageBox::Warning, QString(), texts::recentGone(path));
    remembered_.forgetRecent(path);
    emit recentChanged(remembered_.recentPaths());
}

bool FileCommands::closeAll()
{
    // Pending input is settled first, so that askToSaveChanges() sees it; if the user cancels
    // either step, nothing is closed and false is returned.
    if (!pendingInput_.settle() || !workspace_.askToSaveChanges())
        return false;
    workspace_.close();
    // The emptied workspace is announced like an open: the tree is replaced, the path is empty
    // (which the recent list skips) and file state has changed.
    emit documentReplaced();
    emit opened(QString(), false);
    emit filesChanged();
    return true;
}

// Every loaded console of a folder, or the one open file; the marks of what an import
// changed go with the save. Input the pane holds is settled first, so that what the user
// typed is saved too.
bool FileCommands::save()
{
    if (!pendingInput_.settle() || !workspace_.saveAll())
        return false;
    emit filesChanged();
    return true;
}

void FileCommands::saveAs()
{
    const QString chosen =
        prompter_.chooseSaveFile(pathText(workspace_.documentPath(current_).parent_path()),
                                 toQString(model::HardwareCodeFileNames[current_]), texts::saveCodeFileFilter());
    if (chosen.isEmpty())
        return;
    // A name without an extension gets ".xml".
    const QString file = QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".xml") : chosen;
    const WaitCursor wait;
    try {
        // Only the current console's tree is written to the chosen file; the workspace keeps its
        // own path and unsaved state, so the document stays tied to its own file.
        model::writeCodeFile(toPath(file), *workspace_.document(current_).root);
        emit status(texts::savedAs(file));
    } catch (const std::runtime_error& error) {
        prompter_.showError(error);
    }
}

void FileCommands::exportRetroArchCheats()
{
    const QString folder = dialogs_.chooseFolder(QStringLiteral("exportCht"), texts::chooseExportFolder());
    if (folder.isEmpty())
        return;
    const std::vector<model::ChtFile> files = model::chtFilesOf(*workspace_.document(current_).root);
    const auto there = std::count_if(files.begin(), files.end(), [&](const model::ChtFile& file) {
        boost::system::error_code error;
        // With an error code, symlink_status does not throw; a name present as a broken link still
        // counts as existing.
        return fs::exists(fs::symlink_status(toPath(folder) / file.name, error));
    });
    // If any of the files already exists, the user is asked once for all of them, with No as the
    // default.
    if (there > 0
        && prompter_.message(QMessageBox::Question, texts::confirmCaption(),
                             texts::chtFilesExist(static_cast<int>(there)), QMessageBox::Yes | QMessageBox::No,
                             QString(), QMessageBox::No)
               != QMessageBox::Yes)
        return;
    const WaitCursor wait;
    try {
        // Each file goes through its own atomic writer; the first failure stops the loop, and the
        // files already written stay in place.
        for (const model::ChtFile& file : files) {
            model::AtomicFileWriter writer(toPath(folder) / file.name);
            writer.write(file.text);
            writer.commit();
        }
    } catch (const std::runtime_error& error) {
        prompter_.showError(error);
        return;
    }
    emit status(texts::chtFilesWritten(static_cast<int>(files.size()), folder));
}

void FileCommands::switchConsole(model::Hardware console)
{
    // If the pane's input cannot be settled, the selector is sent back to the console still shown.
    if (!pendingInput_.settle()) {
        emit consoleShown(current_);
        return;
    }
    // What the pane still holds belongs to the console being left, so it is dropped before the
    // switch.
    pendingInput_.drop();
    if (!workspace_.isLoaded(console)) {
        if (!ensureConsoleFile(console)) {
            emit consoleShown(current_);
            return;
        }
        loadConsole(console);
    }
    current_ = console;
    emit consoleShown(console);
    // When the game database adds versions to the tree, the undo history is cleared, so no undo
    // step reaches back over the added versions.
    if (workspace_.gameDatabase().addVersionsTo(workspace_.document(console).root, console) > 0)
        workspace_.document(console).history.clear();
    emit documentReplaced();
    emit filesChanged();
}

// Input the pane holds counts as a change of the current console: before a change on
// disk can replace that console's tree, the input is applied or dropped, and kept
// (Cancel) it keeps the console over that change.
void FileCommands::checkFilesOnDisk()
{
    if (deferWhileBusy(*this, [this] { checkFilesOnDisk(); }))
        return;
    // Only an undecided change on the current console needs the pane settled; if the user keeps
    // the input, that console is kept over the disk change before the workspace checks the files.
    if (workspace_.hasUndecidedDiskChange(current_) && !pendingInput_.settle())
        workspace_.keepOverDiskChange(current_);
    workspace_.checkFilesOnDisk();
}

// The unsaved changes that crashes left of what was just opened, each copy newest first:
// restore (the default), discard, or decide later. Once one is restored the others are
// kept for later.
void FileCommands::offerRecovery()
{
    // With one file open, only the current console has a document path to check.
    const bool oneFile = workspace_.openMode() == OpenMode::FileOpen;
    for (int console = 0; console < model::HardwareCount; ++console) {
        if (oneFile && console != current_)
            continue;
        const fs::path file = workspace_.documentPath(console);
        for (const RecoveryRecord& record : workspace_.recovery().recordsFor(file)) {
            // A copy whose recorded disk stamp no longer matches the file lets the question say
            // that the file changed after the copy was written.
            const bool changedSince = record.diskStamp && !model::fileMatchesStamp(file, *record.diskStamp);
            const auto answer = prompter_.message(
                QMessageBox::Question, texts::recoveryCaption(),
                texts::recoveryQuestion(pathText(file), toLocalTime(record.writtenNs), changedSince),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QString(), QMessageBox::Yes);
            // A restored copy ends this file's questions; Yes with an unreadable copy goes on to
            // the next one.
            if (answer == QMessageBox::Yes && restoreConsole(console, record))
                break;
            // Cancel keeps the copy for later.
            if (answer == QMessageBox::No)
                workspace_.recovery().discardCopy(record);
        }
    }
}

// A copy that cannot be read is reported and kept.
bool FileCommands::restoreConsole(model::Hardware console, const RecoveryRecord& record)
{
    model::Node::Ptr root;
    try {
        root = workspace_.recovery().readTree(record);
    } catch (const std::exception&) {
        prompter_.message(QMessageBox::Critical, QString(), texts::cannotReadRecovery(pathText(record.copy)));
        return false;
    }
    // The copy is adopted before its tree replaces the document.
    workspace_.recovery().adopt(record);
    workspace_.restoreDocument(console, root, record);
    // Only the shown console's tree needs redisplaying.
    if (console == current_)
        emit documentReplaced();
    emit filesChanged();
    return true;
}

// Offers to create a console's missing code file in the open folder.
bool FileCommands::ensureConsoleFile(model::Hardware console)
{
    if (workspace_.consoleFileExists(console))
        return true;
    if (prompter_.message(QMessageBox::Question, texts::confirmCaption(),
                          texts::createMissingFile(ui(model::HardwareDisplayNames[console])),
                          QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    // Refusing leaves the file missing, and switchConsole() stays on the shown console.
    return workspace_.createConsoleFile(console);
}

bool FileCommands::loadConsole(model::Hardware console)
{
    if (!workspace_.loadConsole(console))
        return false;
    // consoleLoaded is sent only when the workspace loaded the file.
    emit consoleLoaded(console);
    return true;
}
