/*
 * Holds what is open (a folder or one code file) and one Document per console, and carries each
 * document through reading, change marks, writing and reconciling with edits that other programs
 * made to its file. setModified is the one place that keeps modified_, the document's baseBytes
 * and the recovery copies in step: the first change keeps a base for later merges, and clearing
 * the mark drops that base and the recovery copy. A file counts as changed on disk when it no
 * longer matches the document's diskStamp. The user's choice to keep the document over such a
 * change is stored in keptOverDisk, so checkFilesOnDisk asks only once for each state of the file.
 */
#include "Workspace.h"

#include "BackgroundWork.h"
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"
#include "FileContent.h"
#include "MergeConflictsDialog.h"
#include "Prompter.h"
#include "QtText.h"
#include "ReadError.h"
#include "StateFolder.h"
#include "Texts.h"
#include "ThreeWayMerge.h"
#include "WriteAccess.h"
#include "WaitCursor.h"

#include <boost/filesystem/operations.hpp>

#include <QScopedValueRollback>

#include <algorithm>

namespace fs = boost::filesystem;

// The recovery writer is given a callback rather than data, so it builds a snapshot of the
// console's tree when it asks; recoverySnapshot gives nothing for consoles not modified or not
// open.
Workspace::Workspace(Prompter& prompter, QObject* parent)
    : QObject(parent), prompter_(prompter),
      recovery_(privateStateFolder(QStringLiteral("recovery")),
                [this](model::Hardware console) { return recoverySnapshot(console); })
{
    // Fills every slot with an empty Document, so document() has something to return from the
    // start.
    resetDocuments();
}

void Workspace::setModified(model::Hardware console, bool modified)
{
    // Reading the old mark first lets the code act on transitions. False to true keeps the base,
    // and true to false discards the recovery copy. Setting true again only reports another change
    // to the recovery writer.
    const bool was = modified_[index(console)];
    modified_[index(console)] = modified;
    if (modified && !was)
        keepBaseBytes(console);
    // The null check is needed because resetDocuments calls this from the constructor before any
    // slot is filled.
    if (!modified && documents_[index(console)])
        document(console).baseBytes.reset();
    // The copy is discarded at the path as it is now. resetDocuments runs before openFolder,
    // openFile and close change the paths, so the copy discarded is that of the document being
    // closed.
    if (modified)
        recovery_.changed(console);
    else if (was)
        recovery_.discard(documentPath(console));
}

// What the document stood on before the user's first change: the file's bytes when it
// still holds what was read (the cheap way), else, while the document is unchanged, the
// document itself printed. Without either (a change made outside the history to a file
// changed meanwhile) there is nothing to merge with.
void Workspace::keepBaseBytes(model::Hardware console)
{
    Document& changed = document(console);
    // Nothing to do when a base is already kept, when the document was never read from a file (no
    // stamp), or when the stamp records an absent file.
    if (changed.baseBytes || !changed.diskStamp || !changed.diskStamp->present)
        return;
    try {
        const model::FileContent content = model::readFileContent(documentPath(console));
        // The file is compared with the stamp taken when it was read. Equal size and hash mean its
        // current bytes are the base.
        if (content.stamp.size == changed.diskStamp->size && content.stamp.hash == changed.diskStamp->hash) {
            changed.baseBytes = std::make_shared<const std::string>(content.bytes.get(), content.size);
            return;
        }
    } catch (const std::exception&) {
    }
    // Printing the tree is right only while the document is unchanged. The history's beforeChange
    // hook calls this just before the first edit, which is that moment.
    if (!isModified(console))
        changed.baseBytes = std::make_shared<const std::string>(model::codeFileText(*changed.root));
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
    // The bytes are the tree printed now, not the file, so a copy holds the unsaved edits.
    snapshot.bytes = model::codeFileText(*open.root);
    return snapshot;
}

void Workspace::restoreDocument(model::Hardware console, const model::Node::Ptr& root, const RecoveryRecord& record)
{
    auto restored = std::make_unique<Document>();
    restored->root = root;
    restored->diskStamp = record.diskStamp;
    // The history is hooked before the document goes into its slot. setModified comes last, after
    // modified_ is set to true, so keepBaseBytes takes the file as the base only when the file
    // still matches the recorded stamp; otherwise no base is kept.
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
    // Marks are cleared while the old documents still stand, so recovery copies are discarded at
    // the paths of what was open.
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
    // std::exchange puts the replacement in the slot first; the old document is then handed over,
    // wrapped in a shared_ptr, to be freed.
    releaseInBackground(std::shared_ptr<Document>(std::exchange(slot, std::move(replacement))));
}

void Workspace::openFolder(const fs::path& cheatsFolder)
{
    // Only the folder is set; each console is read later by loadConsole, so loaded_ stays false
    // until then.
    resetDocuments();
    openMode_ = OpenMode::FolderOpen;
    folderPath_ = cheatsFolder;
    filePath_.clear();
}

bool Workspace::openFile(const fs::path& path, model::Hardware console)
{
    auto document = std::make_unique<Document>();
    // The file is read into a new document before anything is reset, so a failed read leaves what
    // was open untouched.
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
    int duplicates = 0;
    // The reader fills root, stamp and duplicates through the captured references, and they are
    // used right after the call returns.
    runInBackground([&] { root = model::readCodeFile(path, &stamp, &duplicates); });
    // A file without a "database" element opens as an empty document.
    document.root = root ? root : std::make_shared<model::Node>(model::NodeType::Root);
    document.diskStamp = stamp;
    document.duplicatesMarkedByRead = duplicates;
    watchHistory(document);
}

void Workspace::watchHistory(Document& document)
{
    // Every change in the tree is forwarded as treeChanged.
    document.history.notifier = [this](model::NotifyType type, const model::NotifyArg& arg) {
        emit treeChanged(type, arg);
    };
    // The hook finds the console slot holding this document by comparing pointers. A document not
    // in any slot, such as the fresh one in reloadConsole or theirs in mergeDiskChange, matches
    // nothing, and a modified console already has its base.
    document.history.beforeChange = [this, &document] {
        for (int console = 0; console < model::HardwareCount; ++console)
            if (documents_[index(console)].get() == &document && !isModified(console))
                keepBaseBytes(console);
    };
}

bool Workspace::loadDocument(Document& document, const fs::path& path)
{
    try {
        readDocument(document, path);
        return true;
    } catch (...) {
        // Any exception from reading ends here, and the user sees it as a read error for the path.
        showReadError(prompter_, pathText(path));
        return false;
    }
}

bool Workspace::loadConsole(model::Hardware console)
{
    const WaitCursor wait;
    // Reads into the slot's own document in place; on failure the console stays unloaded.
    const bool read = loadDocument(document(console), documentPath(console));
    if (read)
        loaded_[index(console)] = true;
    return read;
}

fs::path Workspace::documentPath(model::Hardware console) const
{
    // In file mode every console maps to the one file, so callers narrow it to fileConsole_
    // through isOpenConsole. In folder mode the console's file name is joined to the folder.
    return openMode_ == OpenMode::FileOpen ? filePath_ : folderPath_ / model::HardwareCodeFileNames[console];
}

bool Workspace::consoleFileExists(model::Hardware console) const
{
    boost::system::error_code error;
    // symlink_status checks the link itself, so a dangling link still counts as existing.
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
// chooses: merge both sides and write that, overwrite, reload, or stop (false).
bool Workspace::writeDocument(model::Hardware console)
{
    Document& written = document(console);
    if (fileChangedOnDisk(console)) {
        // An unmodified document is reloaded without a question, since none of the user's changes
        // would be lost.
        switch (isModified(console) ? askAboutDiskChange(console, true) : DiskAnswer::Reload) {
        case DiskAnswer::Reload: return reloadConsole(console);
        // Keeping records the file as it is now, so the same change is not asked about again, and
        // false stops the caller.
        case DiskAnswer::Keep: keepOverDiskChange(console); return false;
        case DiskAnswer::Merge:
            // After a merge the document's stamp is that of the file as it is now, so the write
            // below goes ahead from there.
            if (!mergeDiskChange(console))
                return false;
            break;
        case DiskAnswer::Overwrite: written.diskStamp.reset(); break; // the user's word
        }
    }
    const fs::path path = documentPath(console);
    try {
        // The writer gets the old stamp and returns the new one, which later disk checks compare
        // against.
        runInBackground([&] { written.diskStamp = model::writeCodeFile(path, *written.root, written.diskStamp); });
    } catch (const model::lock_error& error) {
        prompter_.message(QMessageBox::Critical, QString(), texts::fileBusy(toQString(error.file)));
        return false;
    } catch (const model::stream_error& error) {
        prompter_.message(QMessageBox::Critical, QString(), writeFailure(path, error));
        return false;
    }
    // A successful write clears any earlier decision to keep. Clearing the mark drops the base and
    // the recovery copy.
    written.keptOverDisk.reset();
    setModified(console, false);
    return true;
}

// A file or folder that is read-only is named as such; anything else in the writer's words.
QString Workspace::writeFailure(const fs::path& path, const model::stream_error& error)
{
    // The file and its folder are checked only after a failure, to choose the clearest message.
    switch (model::writeBlockOf(path)) {
    case model::WriteBlock::File: return texts::readOnlyFile(pathText(path));
    case model::WriteBlock::Folder: return texts::readOnlyFolder(pathText(path), pathText(path.parent_path()));
    case model::WriteBlock::None: break;
    }
    return texts::cannotWrite(toQString(error.file), error.reason);
}

bool Workspace::cannotSaveInPlace() const
{
    // In file mode only fileConsole_ counts, because every console's path is then the same file.
    for (int console = 0; console < model::HardwareCount; ++console)
        if ((openMode_ == OpenMode::FolderOpen || console == fileConsole_)
            && model::writeBlockOf(documentPath(console)) != model::WriteBlock::None)
            return true;
    return false;
}

bool Workspace::saveAll()
{
    const WaitCursor wait;
    for (int console = 0; console < model::HardwareCount; ++console) {
        if (!isOpenConsole(console))
            continue;
        // The first failure stops the loop, so later consoles stay unsaved and keep their marks.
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
        // Dropping the changes clears the marks, and with them the recovery copies and bases,
        // while the trees stay as they are until the next reset.
        for (int console = 0; console < model::HardwareCount; ++console)
            setModified(console, false);
        return true;
    }
    // Cancel, or closing the box, means do not go on.
    return false;
}

// A loaded console of the open folder, or the one open file.
bool Workspace::isOpenConsole(model::Hardware console) const
{
    // In folder mode any loaded console counts; in file mode only fileConsole_ does.
    const bool belongsToTheOpenFile = openMode_ != OpenMode::FileOpen || console == fileConsole_;
    return belongsToTheOpenFile && isLoaded(console);
}

bool Workspace::fileChangedOnDisk(model::Hardware console) const
{
    const Document& open = document(console);
    // A document never read from a file has no stamp and never counts as changed.
    return open.diskStamp && !model::fileMatchesStamp(documentPath(console), *open.diskStamp);
}

// Reads the console's file again in place of its document; a failed read is shown and
// keeps the document.
bool Workspace::reloadConsole(model::Hardware console)
{
    auto fresh = std::make_unique<Document>();
    // A fresh document is read so that a failed read keeps the current one. That failure is also
    // stored as kept, so the same file state is not asked about again.
    if (!loadDocument(*fresh, documentPath(console))) {
        keepOverDiskChange(console);
        return false;
    }
    replaceDocument(documents_[index(console)], std::move(fresh));
    // Clearing the mark after the replacement discards the old document's recovery copy when it
    // was modified.
    setModified(console, false);
    emit documentReloaded(console);
    return true;
}

void Workspace::checkFilesOnDisk()
{
    // Questions below run dialogs during which this can be called again. The flag stops nested
    // checks, and the rollback restores it on every way out.
    if (checkingDisk_)
        return;
    const QScopedValueRollback<bool> guard(checkingDisk_, true);
    for (int console = 0; console < model::HardwareCount; ++console) {
        if (!hasUndecidedDiskChange(console))
            continue;
        // The same choice as in writeDocument, without Overwrite, since nothing is being saved.
        switch (isModified(console) ? askAboutDiskChange(console, false) : DiskAnswer::Reload) {
        case DiskAnswer::Reload: reloadConsole(console); break;
        case DiskAnswer::Merge:
            if (mergeDiskChange(console))
                break;
            // A merge that fails or is cancelled falls through to keep, as does any other answer.
            [[fallthrough]];
        default: keepOverDiskChange(console); break;
        }
    }
}

// Merge is the default where the file as read was kept; without it, Cancel is.
Workspace::DiskAnswer Workspace::askAboutDiskChange(model::Hardware console, bool saving)
{
    // A merge needs the base bytes; without them no merge button is offered and Cancel is the
    // default.
    const bool canMerge = document(console).baseBytes != nullptr;
    Prompter::ButtonLabels labels{{QMessageBox::No, texts::reloadButton()}, {QMessageBox::Cancel, QString()}};
    if (canMerge)
        labels[QMessageBox::Yes] = texts::mergeButton();
    if (saving)
        labels[QMessageBox::Save] = texts::overwriteButton();
    switch (prompter_.ask(texts::confirmCaption(),
                          texts::changedOnBothSides(pathText(documentPath(console)), canMerge, saving), labels,
                          canMerge ? QMessageBox::Yes : QMessageBox::Cancel)) {
    case QMessageBox::Yes: return DiskAnswer::Merge;
    case QMessageBox::Save: return DiskAnswer::Overwrite;
    case QMessageBox::No: return DiskAnswer::Reload;
    // Cancel, or closing the box, keeps the document over the change.
    default: return DiskAnswer::Keep;
    }
}

// Both sides from the tree as it was read: what only one side changed is taken from it,
// and the user picks a side for each item both changed. The merge is one step of the
// undo history; the document then stands on the file as it is now.
bool Workspace::mergeDiskChange(model::Hardware console)
{
    Document& ours = document(console);
    Document theirs;
    // Without a base, or when the file cannot be read, the merge fails and both callers then keep
    // the document.
    if (!ours.baseBytes || !loadDocument(theirs, documentPath(console)))
        return false;
    model::Node::Ptr base;
    runInBackground([&] {
        // The parser is given a writable copy, leaving the kept bytes untouched for another try.
        std::string text = *ours.baseBytes;
        base = model::parseCodeText(text.data());
    });
    // A base that does not parse is replaced by an empty root.
    const model::ThreeWayMerge merge(base ? base : std::make_shared<model::Node>(model::NodeType::Root), theirs.root,
                                     ours.root);
    std::vector<bool> takeTheirs;
    if (!merge.conflicts().empty()) {
        // The dialog runs only for items that both sides changed; cancelling it leaves the
        // document as it was.
        CMergeConflictsDlg dialog(merge.conflicts());
        if (prompter_.runDialog(dialog) != QDialog::Accepted)
            return false;
        takeTheirs = dialog.takeTheirs();
    }
    if (auto changes = merge.changes(takeTheirs)) {
        try {
            // Run through the history, the merge is one undo step. beforeChange does nothing here,
            // because both callers merge only a modified console.
            ours.history.execute(std::move(changes));
        } catch (const std::runtime_error& error) {
            prompter_.showError(error);
            return false;
        }
    }
    // The document now stands on the file as it is. With the base reset, keepBaseBytes reads the
    // file again, which matches the new stamp, so that file becomes the base for the next merge.
    ours.diskStamp = theirs.diskStamp;
    ours.keptOverDisk.reset();
    ours.baseBytes.reset();
    keepBaseBytes(console);
    // The tree changed without setModified running, so the recovery writer is told here.
    recovery_.changed(console);
    return true;
}

bool Workspace::hasUndecidedDiskChange(model::Hardware console) const
{
    const std::optional<model::FileStamp>& kept = document(console).keptOverDisk;
    // A change counts as decided while the file still matches the stamp taken when the user chose
    // to keep; any further change on disk brings the question back.
    return isOpenConsole(console) && fileChangedOnDisk(console)
           && !(kept && model::fileMatchesStamp(documentPath(console), *kept));
}

void Workspace::keepOverDiskChange(model::Hardware console)
{
    document(console).keptOverDisk = model::placeStampOf(documentPath(console));
}
