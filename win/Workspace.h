#pragma once

#include "Document.h"
#include "GameDatabase.h"
#include "Hardware.h"
#include "Notify.h"
#include "RecoveryCopies.h"

#include <QObject>

#include <boost/filesystem/path.hpp>

#include <array>
#include <functional>
#include <memory>

class Prompter;
namespace model {
class stream_error;
}

// What is open: a "cheats" folder or one code file, the seven console documents with
// what is loaded and modified, and the game database; reading and writing them, and
// noticing files that other programs change. It talks to the user only through the
// prompter and tells its owner of changes through its signals.
class Workspace : public QObject {
    Q_OBJECT

public:
    explicit Workspace(Prompter& prompter, QObject* parent = nullptr);

    OpenMode openMode() const { return openMode_; }
    const boost::filesystem::path& folderPath() const { return folderPath_; }
    Document& document(model::Hardware console) { return *documents_[index(console)]; }
    const Document& document(model::Hardware console) const { return *documents_[index(console)]; }
    bool isLoaded(model::Hardware console) const { return loaded_[index(console)]; }
    bool isModified(model::Hardware console) const { return modified_[index(console)]; }
    // A modified document gets a recovery copy soon; one no longer modified loses it.
    void setModified(model::Hardware console, bool modified);
    bool anyModified() const;
    model::GameDatabase& gameDatabase() { return gameDatabase_; }
    RecoveryCopies& recovery() { return recovery_; }
    // Puts a recovered tree in place of the console's document: unsaved, with an empty
    // history, based on what the file held when the copy's tree was read.
    void restoreDocument(model::Hardware console, const model::Node::Ptr& root, const RecoveryRecord& record);

    // Opening and closing: a folder's consoles are read one at a time (loadConsole); a
    // code file is read at once, as `console`, and nothing changes when that fails.
    void openFolder(const boost::filesystem::path& cheatsFolder);
    bool openFile(const boost::filesystem::path& path, model::Hardware console);
    void close();

    // Reads a code file into `document`, letting the reader's exceptions pass on.
    void readDocument(Document& document, const boost::filesystem::path& path);
    // The same, showing a failure; false then.
    bool loadDocument(Document& document, const boost::filesystem::path& path);
    bool loadConsole(model::Hardware console);

    // The open file, or the console's file in the open folder.
    boost::filesystem::path documentPath(model::Hardware console) const;
    bool consoleFileExists(model::Hardware console) const;
    // Whether a file of what is open (any of the seven of a folder) or its folder is
    // read-only.
    bool cannotSaveInPlace() const;
    // Writes an empty code file for the console in the open folder; a failure is shown.
    bool createConsoleFile(model::Hardware console);

    // Writes one console's document; see writeDocument in the source for a file that
    // changed on disk. False when it was not written and the caller should stop.
    bool writeDocument(model::Hardware console);
    // Every loaded console of a folder, or the one open file, with their marks cleared.
    bool saveAll();
    // One question for all modified consoles: Yes saves, No drops the changes.
    bool askToSaveChanges();
    // Reloads the consoles whose files another program changed: silently where the user
    // changed nothing, after asking where they did (merging both sides is the default).
    // A change the user decided about is not asked about again.
    void checkFilesOnDisk();
    // Whether the console's file changed on disk in a way the user has not decided about.
    bool hasUndecidedDiskChange(model::Hardware console) const;
    bool fileChangedOnDisk(model::Hardware console) const;
    // The user keeps the document over the change on disk as it stands now.
    void keepOverDiskChange(model::Hardware console);

signals:
    // Every change of any document's tree, as its history reports it.
    void treeChanged(model::NotifyType type, const model::NotifyArg& arg);
    // A console's document was replaced by its file read again.
    void documentReloaded(model::Hardware console);

private:
    static std::size_t index(model::Hardware console) { return static_cast<std::size_t>(console); }
    void resetDocuments();
    std::optional<RecoverySnapshot> recoverySnapshot(model::Hardware console) const;
    void watchHistory(Document& document);
    void replaceDocument(std::unique_ptr<Document>& slot, std::unique_ptr<Document> replacement);
    bool isOpenConsole(model::Hardware console) const;
    bool reloadConsole(model::Hardware console);
    enum class DiskAnswer { Merge, Overwrite, Reload, Keep };
    DiskAnswer askAboutDiskChange(model::Hardware console, bool saving);
    void keepBaseBytes(model::Hardware console);
    bool mergeDiskChange(model::Hardware console);
    static QString writeFailure(const boost::filesystem::path& path, const model::stream_error& error);

    Prompter& prompter_;
    std::array<std::unique_ptr<Document>, model::HardwareCount> documents_;
    std::array<bool, model::HardwareCount> modified_{};
    std::array<bool, model::HardwareCount> loaded_{};
    OpenMode openMode_ = OpenMode::NothingOpen;
    boost::filesystem::path folderPath_;
    boost::filesystem::path filePath_;
    model::Hardware fileConsole_ = 0;
    model::GameDatabase gameDatabase_;
    bool checkingDisk_ = false;
    RecoveryCopies recovery_; // last: its writer finishes before the documents go
};
