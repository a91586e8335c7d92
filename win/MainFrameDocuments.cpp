// Opening, reading, saving and closing the console documents.
#include "MainFrame.h"

#include "CheatsFolder.h"
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "CodeInputView.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Prompter.h"
#include "QtText.h"
#include "Texts.h"
#include "TreeWalk.h"
#include "WaitCursor.h"

#include <QAction>

namespace fs = boost::filesystem;

// Reads a code file into `document`; the reader's exceptions pass on.
void CMainFrame::readDocument(Document& document, const fs::path& path)
{
    model::FileStamp stamp;
    model::Node::Ptr root = model::readCodeFile(path, &stamp);
    // A file without a "database" element opens as an empty document.
    document.root = root ? root : std::make_shared<model::Node>(model::NodeType::Root);
    document.diskStamp = stamp;
    document.history.notifier = [this](model::NotifyType type, const model::NotifyArg& arg) {
        onModelChanged(type, arg);
    };
}

bool CMainFrame::loadDocument(Document& document, const fs::path& path)
{
    try {
        readDocument(document, path);
        return true;
    } catch (...) {
        showLoadError(path);
        return false;
    }
}

// Shows the reader's exception being handled, for the file at `path`.
void CMainFrame::showLoadError(const fs::path& path)
{
    try {
        throw;
    } catch (const model::stream_error& error) {
        prompter_->message(QMessageBox::Critical, QString(),
                           QStringLiteral("ファイル: %1 を開くことができません。").arg(toQString(error.file)));
    } catch (const model::node_error& error) {
        prompter_->message(QMessageBox::Critical, QStringLiteral("フォーマットエラー"),
                           QStringLiteral("%1\n場所: %2").arg(toQString(error.what()), toQString(error.path)));
    } catch (const model::parse_error& error) {
        prompter_->message(QMessageBox::Critical, QString(),
                           texts::parseError(toQString(error.what()), pathText(path), error.line));
    } catch (const model::code_error& error) {
        // A version with more than 120 cheats is reported like a format error.
        prompter_->message(QMessageBox::Critical, QStringLiteral("フォーマットエラー"), toQString(error.what()));
    }
}

bool CMainFrame::loadConsole(model::Hardware console)
{
    const WaitCursor wait;
    const bool read = loadDocument(*documents[static_cast<std::size_t>(console)],
                                   folderPath / model::HardwareCodeFileNames[console]);
    if (read)
        loaded[static_cast<std::size_t>(console)] = true;
    return read;
}

void CMainFrame::resetDocuments()
{
    modified.fill(false);
    loaded.fill(false);
    for (auto& document : documents)
        document = std::make_unique<Document>();
    gameDatabase.records.clear();
}

bool CMainFrame::closeAll()
{
    if (inputView_->IsModified() && !askPendingInput())
        return false;
    if (!askToSaveChanges())
        return false;
    resetDocuments();
    openMode = OpenMode::NothingOpen;
    folderPath.clear();
    filePath.clear();
    rebuildTree();
    setWindowTitleFor(QString());
    updateConsoleMenu();
    updateCommandStates();
    return true;
}

bool CMainFrame::openFolder(const fs::path& path)
{
    folderPath = model::cheatsFolderIn(path);
    filePath.clear();
    resetDocuments();
    openMode = OpenMode::FolderOpen;
    showConsole(current);
    setWindowTitleFor(pathText(folderPath));
    if (loadConsole(current))
        reportDuplicates(current);
    rebuildTree();
    updateCommandStates();
    return true;
}

bool CMainFrame::openFile(const fs::path& path)
{
    CSelectHardwareDlg dialog(model::hardwareFromFileName(path).value_or(0), this);
    if (prompter_->runDialog(dialog) != QDialog::Accepted)
        return false;
    auto document = std::make_unique<Document>();
    if (!loadDocument(*document, path))
        return false;
    resetDocuments();
    openMode = OpenMode::FileOpen;
    folderPath.clear();
    filePath = path;
    current = dialog.index;
    setWindowTitleFor(pathText(path));
    showConsole(current);
    documents[static_cast<std::size_t>(current)] = std::move(document);
    loaded[static_cast<std::size_t>(current)] = true;
    reportDuplicates(current);
    rebuildTree();
    updateCommandStates();
    return true;
}

// The open file, or the console's file in the open folder.
fs::path CMainFrame::documentPath(model::Hardware console) const
{
    return openMode == OpenMode::FileOpen ? filePath : folderPath / model::HardwareCodeFileNames[console];
}

// Writes one console's document; a failure is shown and leaves the file as it was. A file
// that another program changed meanwhile is reloaded instead where the user changed
// nothing; otherwise the user chooses: overwrite, reload, or stop (false).
bool CMainFrame::writeDocument(model::Hardware console)
{
    Document& document = *documents[static_cast<std::size_t>(console)];
    if (fileChangedOnDisk(console)) {
        const auto answer = modified[static_cast<std::size_t>(console)]
            ? prompter_->message(QMessageBox::Question, QStringLiteral("確認"),
                                 QStringLiteral("%1 は他のプログラムによって変更されています。\n上書きしますか？\n"
                                                "「いいえ」を選ぶとディスク上の内容を読み込み直します。")
                                     .arg(pathText(documentPath(console))),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            : QMessageBox::No;
        if (answer == QMessageBox::No)
            return reloadConsole(console);
        if (answer != QMessageBox::Yes)
            return false;
        document.diskStamp.reset();  // the user's word: overwrite what is there
    }
    try {
        document.diskStamp = model::writeCodeFile(documentPath(console), *document.root, document.diskStamp);
    } catch (const model::stream_error& error) {
        prompter_->message(QMessageBox::Critical, QString(),
                           QStringLiteral("'%1'に書き込むことができません。").arg(toQString(error.file)));
        return false;
    }
    document.keptOverDiskChange = false;
    modified[static_cast<std::size_t>(console)] = false;
    return true;
}

// Every loaded console of a folder, or the one open file; the marks of what an import
// changed go with the save.
bool CMainFrame::save()
{
    const WaitCursor wait;
    for (int console = 0; console < model::HardwareCount; ++console) {
        if (!isOpenConsole(console))
            continue;
        if (!writeDocument(console))
            return false;
        documents[static_cast<std::size_t>(console)]->root->setFlag(model::Node::Modified, false);
    }
    treeView_->viewport()->update();
    updateConsoleMenu();
    updateCommandStates();
    return true;
}

// Shows the current document afresh. Input the pane holds is asked about first; kept
// input (Cancel) stays in the pane.
void CMainFrame::rebuildTree()
{
    if (inputView_->IsModified())
        askPendingInput();
    const bool wasSuppressed = suppressSelectionEvents;
    suppressSelectionEvents = true;
    treeModel_->setRoot(currentDocument().root);
    suppressSelectionEvents = wasSuppressed;
    selectedItem = QPersistentModelIndex();
    if (!inputView_->IsModified())
        inputView_->SetNode(nullptr, current);
}

void CMainFrame::markModified()
{
    modified[static_cast<std::size_t>(current)] = true;
    updateCommandStates();
}

void CMainFrame::reportDuplicates(model::Hardware console)
{
    model::Node& root = *documents[static_cast<std::size_t>(console)]->root;
    const int duplicates = model::markTreeDuplicates(root);
    if (duplicates > 0)
        prompter_->message(QMessageBox::Warning, QStringLiteral("重複チェック"),
                           QStringLiteral("%1個の重複アイテムがあります。").arg(duplicates));
}

bool CMainFrame::applyPendingInput()
{
    silentApply = true;
    const ValidationResult result = inputView_->Apply();
    silentApply = false;
    if (!result.ok)
        prompter_->message(QMessageBox::Critical, QStringLiteral("入力エラー"), result.message);
    return result.ok;
}

bool CMainFrame::askPendingInput()
{
    const auto answer = prompter_->message(QMessageBox::Question, QStringLiteral("確認"),
                                           QStringLiteral("入力された値が保存されていません。保存しますか？"),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return applyPendingInput();
    if (answer == QMessageBox::No) {
        inputView_->Reload();
        return true;
    }
    return false;
}

void CMainFrame::onModelChanged(model::NotifyType type, const model::NotifyArg& arg)
{
    treeModel_->onModelChanged(type, arg);
    if (type == model::NotifyType::Added) {
        selectNode(arg.node->children()[static_cast<std::size_t>(arg.index)].get());
    } else if (type == model::NotifyType::Changed) {
        selectNode(arg.node.get());
        // The pane shows the node's values as they are now (after an undo, say).
        if (inputView_->node() == arg.node)
            inputView_->SetNode(arg.node, current);
    }
    duplicateTimer_.start(DuplicateCheckDelayMs);
}

void CMainFrame::recheckDuplicates()
{
    model::markTreeDuplicates(*currentDocument().root);
    treeView_->viewport()->update();
}

void CMainFrame::onCheatEdited(const model::Node::Ptr& shown, const model::Node::Ptr& edited)
{
    currentDocument().history.execute(std::make_unique<model::EditAction>(shown, edited));
    markModified();
    if (!silentApply
        && prompter_->message(QMessageBox::Question, QStringLiteral("確認"),
                              QStringLiteral("ファイルが更新されます。よろしいですか？"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    writeDocument(current);
    updateCommandStates();
}
