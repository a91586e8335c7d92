#pragma once

#include "Hardware.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <boost/filesystem/path.hpp>

class FileDialogs;
class PendingInput;
class Prompter;
class QWidget;
class RememberedState;
class Workspace;
struct RecoveryRecord;

// The file commands: opening a cheats folder or one code file (from a dialog, a drop or
// the command line), saving, saving a copy, switching consoles, closing, the offer of
// what a crash left, and the check for changes on disk. They change the workspace and
// tell the window by signals what to show again; they never call the window back.
class FileCommands : public QObject {
    Q_OBJECT

public:
    FileCommands(Workspace& workspace, Prompter& prompter, PendingInput& pendingInput, FileDialogs& dialogs,
                 RememberedState& remembered, QWidget& dialogParent);

    // The console shown; before anything is open, the one the last run showed.
    model::Hardware current() const { return current_; }
    void setCurrent(model::Hardware console) { current_ = console; }

    void openFolderCommand();
    void openFileCommand();
    bool openFolder(const boost::filesystem::path& path);
    // Asks for the file's console first.
    bool openFile(const boost::filesystem::path& path);
    bool openFileAs(const boost::filesystem::path& path, model::Hardware console);
    // At a start without a path: what has unsaved changes from before opens, as it was
    // open then, and its copies are offered.
    void openWhatHasRecoveryCopies();
    // What is dropped on the window: a code file or a folder opens.
    void openDropped(const QString& path);
    // A path given on the command line: opens like a drop; anything else is refused with
    // the same warning as a bad drop.
    void openFromCommandLine(const QString& path);
    // One of the folders or files opened last; one that is gone is taken off the list,
    // with a word.
    void openRecent(const QString& path);
    // The pane's input, then every unsaved change is asked about; false when the user
    // stays.
    bool closeAll();
    bool save();
    void saveAs();
    // The current console's cheats as RetroArch cheat files in a chosen folder; files that
    // are there already are replaced only when the user says so.
    void exportRetroArchCheats();
    void switchConsole(model::Hardware console);
    // Reloads the consoles whose files another program changed: silently where the user
    // changed nothing, after asking where they did.
    void checkFilesOnDisk();

signals:
    // A console's tree was read: its duplicates are to be marked.
    void consoleLoaded(model::Hardware console);
    // The current console's tree is another one now and is to be shown afresh.
    void documentReplaced();
    // A folder or file was opened (its path, and whether it cannot be saved where it is)
    // or everything closed (empty).
    void opened(const QString& path, bool readOnly);
    // The console the commands act on; also after a refused switch, so that a menu item
    // marked by the click is put right.
    void consoleShown(model::Hardware console);
    // What is open or saved changed: the console menu's marks and the commands follow.
    void filesChanged();
    // A word for the status bar.
    void status(const QString& text);
    // What was opened last, newest first.
    void recentChanged(const QStringList& paths);

private:
    QString folderOfWhatIsOpen() const;
    void offerRecovery();
    bool restoreConsole(model::Hardware console, const RecoveryRecord& record);
    bool ensureConsoleFile(model::Hardware console);
    bool loadConsole(model::Hardware console);

    Workspace& workspace_;
    Prompter& prompter_;
    PendingInput& pendingInput_;
    FileDialogs& dialogs_;
    RememberedState& remembered_;
    QWidget& dialogParent_;
    model::Hardware current_ = 0;
};
