#include "Workspace.h"

#include "BackgroundWork.h"
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"
#include "Prompter.h"
#include "QtText.h"
#include "ReadError.h"
#include "StateFolder.h"
#include "Texts.h"
#include "WaitCursor.h"

#include <boost/filesystem/operations.hpp>

#include <QScopedValueRollback>

#include <algorithm>

namespace fs = boost::filesystem;

Workspace::Workspace(Prompter& prompter, QObject* parent)
    : QObject(parent), prompter_(prompter),
      recovery_(privateStateFolder(QStringLiteral("recovery")),
                [this](model::Hardware console) { return recoverySnapshot(console); })
{
    resetDocuments();
}

void Workspace::setModified(model::Hardware console, bool modified)
{
    const bool was = modified_[index(console)];
    modified_[index(console)] = modified;
    if (modified)
        recovery_.changed(console);
    else if (was)
        recovery_.discard(documentPath(console));
}

std::optional<RecoverySnapshot> Workspace::recoverySnapshot(model::Hardware console) const
{
    if (!isModified(console) || !isOpenConsole(console))
        return std::nullopt;
    const Document& open = document(console);
    RecoverySnapshot snapshot;
    snapshot.record.codeFile = documentPath(console);
    snapshot.record.console = console;
    snapshot.record.inFolder = openMode_ == OpenMode::FolderOpen;
    snapshot.record.diskStamp = open.diskStamp;
    snapshot.bytes = model::codeFileText(*open.root);
    return snapshot;
}

void Workspace::restoreDocument(model::Hardware console, const model::Node::Ptr& root, const RecoveryRecord& record)
{
    auto restored = std::make_unique<Document>();
    restored->root = root;
    restored->diskStamp = record.diskStamp;
    watchHistory(*restored);
    replaceDocument(documents_[index(console)], std::move(restored));
    loaded_[index(console)] = true;
    setModified(console, true);
}

bool Workspace::anyModified() const
{
    return std::find(modified_.begin(), modified_.end(), true) != modified_.end();
}

void Workspace::resetDocuments()
{
    for (int console = 0; console < model::HardwareCount; ++console)
        setModified(console, false);
    loaded_.fill(false);
    for (auto& document : documents_)
        replaceDocument(document, std::make_unique<Document>());
    gameDatabase_.records.clear();
}

// The document replaced may be large; it is freed on a worker.
void Workspace::replaceDocument(std::unique_ptr<Document>& slot, std::unique_ptr<Document> replacement)
{
    releaseInBackground(std::shared_ptr<Document>(std::exchange(slot, std::move(replacement))));
}

void Workspace::openFolder(const fs::path& cheatsFolder)
{
    resetDocuments();
    openMode_ = OpenMode::FolderOpen;
    folderPath_ = cheatsFolder;
    filePath_.clear();
}

bool Workspace::openFile(const fs::path& path, model::Hardware console)
{
    auto document = std::make_unique<Document>();
    if (!loadDocument(*document, path))
        return false;
    resetDocuments();
    openMode_ = OpenMode::FileOpen;
    folderPath_.clear();
    filePath_ = path;
    fileConsole_ = console;
    replaceDocument(documents_[index(console)], std::move(document));
    loaded_[index(console)] = true;
    return true;
}

void Workspace::close()
{
    resetDocuments();
    openMode_ = OpenMode::NothingOpen;
    folderPath_.clear();
    filePath_.clear();
}

void Workspace::readDocument(Document& document, const fs::path& path)
{
    model::FileStamp stamp;
    model::Node::Ptr root;
    runInBackground([&] { root = model::readCodeFile(path, &stamp); });
    // A file without a "database" element opens as an empty document.
    document.root = root ? root : std::make_shared<model::Node>(model::NodeType::Root);
    document.diskStamp = stamp;
    watchHistory(document);
}

void Workspace::watchHistory(Document& document)
{
    document.history.notifier = [this](model::NotifyType type, const model::NotifyArg& arg) {
        emit treeChanged(type, arg);
    };
}

bool Workspace::loadDocument(Document& document, const fs::path& path)
{
    try {
        readDocument(document, path);
        return true;
    } catch (...) {
        showReadError(prompter_, pathText(path));
        return false;
    }
}

bool Workspace::loadConsole(model::Hardware console)
{
    const WaitCursor wait;
    const bool read = loadDocument(document(console), documentPath(console));
    if (read)
        loaded_[index(console)] = true;
    return read;
}

fs::path Workspace::documentPath(model::Hardware console) const
{
    return openMode_ == OpenMode::FileOpen ? filePath_ : folderPath_ / model::HardwareCodeFileNames[console];
}

bool Workspace::consoleFileExists(model::Hardware console) const
{
    boost::system::error_code error;
    return fs::exists(fs::symlink_status(documentPath(console), error));
}

bool Workspace::createConsoleFile(model::Hardware console)
{
    try {
        model::writeEmptyCodeFile(documentPath(console));
        return true;
    } catch (const model::stream_error& error) {
        prompter_.message(QMessageBox::Critical, QString(), texts::cannotCreate(toQString(error.file), error.reason));
        return false;
    }
}

// A failure is shown and leaves the file as it was. A file that another program changed
// meanwhile is reloaded instead where the user changed nothing; otherwise the user
// chooses: overwrite, reload, or stop (false).
bool Workspace::writeDocument(model::Hardware console)
{
    Document& written = document(console);
    if (fileChangedOnDisk(console)) {
        const auto answer = isModified(console)
                                ? prompter_.message(QMessageBox::Question, texts::confirmCaption(),
                                                    texts::overwriteChangedFile(pathText(documentPath(console))),
                                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                : QMessageBox::No;
        if (answer == QMessageBox::No)
            return reloadConsole(console);
        if (answer != QMessageBox::Yes) {
            keepOverDiskChange(console); // decided for now: not asked again on activation
            return false;
        }
        written.diskStamp.reset(); // the user's word: overwrite what is there
    }
    const fs::path path = documentPath(console);
    try {
        runInBackground([&] { written.diskStamp = model::writeCodeFile(path, *written.root, written.diskStamp); });
    } catch (const model::lock_error& error) {
        prompter_.message(QMessageBox::Critical, QString(), texts::fileBusy(toQString(error.file)));
        return false;
    } catch (const model::stream_error& error) {
        prompter_.message(QMessageBox::Critical, QString(), texts::cannotWrite(toQString(error.file), error.reason));
        return false;
    }
    written.keptOverDisk.reset();
    setModified(console, false);
    return true;
}

bool Workspace::saveAll()
{
    const WaitCursor wait;
    for (int console = 0; console < model::HardwareCount; ++console) {
        if (!isOpenConsole(console))
            continue;
        if (!writeDocument(console))
            return false;
        document(console).root->setFlag(model::Node::Modified, false);
    }
    return true;
}

bool Workspace::askToSaveChanges()
{
    if (!anyModified())
        return true;
    const auto answer =
        prompter_.message(QMessageBox::Question, texts::saveChangesCaption(), texts::saveChangesQuestion(),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return saveAll();
    if (answer == QMessageBox::No) {
        for (int console = 0; console < model::HardwareCount; ++console)
            setModified(console, false);
        return true;
    }
    return false;
}

// A loaded console of the open folder, or the one open file.
bool Workspace::isOpenConsole(model::Hardware console) const
{
    const bool belongsToTheOpenFile = openMode_ != OpenMode::FileOpen || console == fileConsole_;
    return belongsToTheOpenFile && isLoaded(console);
}

bool Workspace::fileChangedOnDisk(model::Hardware console) const
{
    const Document& open = document(console);
    return open.diskStamp && !model::fileMatchesStamp(documentPath(console), *open.diskStamp);
}

// Reads the console's file again in place of its document; a failed read is shown and
// keeps the document.
bool Workspace::reloadConsole(model::Hardware console)
{
    auto fresh = std::make_unique<Document>();
    if (!loadDocument(*fresh, documentPath(console))) {
        keepOverDiskChange(console);
        return false;
    }
    replaceDocument(documents_[index(console)], std::move(fresh));
    setModified(console, false);
    emit documentReloaded(console);
    return true;
}

void Workspace::checkFilesOnDisk()
{
    if (checkingDisk_)
        return;
    const QScopedValueRollback<bool> guard(checkingDisk_, true);
    for (int console = 0; console < model::HardwareCount; ++console) {
        if (!hasUndecidedDiskChange(console))
            continue;
        if (!isModified(console)
            || prompter_.message(QMessageBox::Question, texts::confirmCaption(),
                                 texts::reloadChangedFile(pathText(documentPath(console))),
                                 QMessageBox::Yes | QMessageBox::No, QString(), QMessageBox::No)
                   == QMessageBox::Yes)
            reloadConsole(console);
        else
            keepOverDiskChange(console);
    }
}

bool Workspace::hasUndecidedDiskChange(model::Hardware console) const
{
    const std::optional<model::FileStamp>& kept = document(console).keptOverDisk;
    return isOpenConsole(console) && fileChangedOnDisk(console)
           && !(kept && model::fileMatchesStamp(documentPath(console), *kept));
}

void Workspace::keepOverDiskChange(model::Hardware console)
{
    document(console).keptOverDisk = model::placeStampOf(documentPath(console));
}
