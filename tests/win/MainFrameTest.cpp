/*
 * Tests of the main window, CMainFrame, run through EditorTest. The ScriptedPrompter answers
 * dialogs and message boxes from queued answers, paths and dialog scripts, and records each
 * message as a title and text joined by '|'. The tests check which commands each state enables,
 * and how folders, code files, command-line paths and drops open. They follow edits through the
 * input pane and the questions it asks before anything passes it by. They also cover drag and
 * undo, the delayed duplicate check, closing with saving, keyboard focus and shortcuts, settings
 * kept across a restart, and the start page.
 */
#include "EditorFixture.h"

#include "BackgroundWork.h"
#include "CodeEdit.h"
#include "CodeFileWriter.h"
#include "CommandId.h"
#include "QtText.h"
#include "StartPage.h"
#include "TreeText.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <set>
#include <thread>

namespace fs = boost::filesystem;
using testing_support::readBytes;

namespace {

// This tells whether the action of one command id is enabled.
bool enabled(CMainFrame& frame, int id)
{
    return frame.action(id)->isEnabled();
}

} // namespace

TEST_F(EditorTest, NothingOpenEnablesOnlyTheAlwaysCommands)
{
    frame->updateCommandStates();
    // With nothing open, every command that needs a document, a selection or a loaded console is
    // off. That includes the first and last console entries.
    for (const int id : std::initializer_list<int>{
             CmdSave, CmdSaveAs, CmdImportCodeFile, CmdImportCheatsFolder, CmdAddDatabase, CmdAddGame, CmdUndo, CmdRedo,
             CmdAddCrc, CmdAddCode, CmdDuplicate, CmdEdit, CmdDelete, CmdConsoleFirst, CmdConsoleFirst + 6})
        EXPECT_FALSE(enabled(*frame, id)) << id;
    // These commands need nothing open and stay on.
    for (const int id : {CmdOpen, CmdOpenCodeFile, CmdFind, CmdFindNext, CmdExpandAll, CmdCollapseAll, CmdToggleToolBar,
                         CmdToggleStatusBar, CmdAbout, CmdExit})
        EXPECT_TRUE(enabled(*frame, id)) << id;
    // With nothing open, the window title is the application name alone.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet"));
    EXPECT_EQ(frame->minimumSize(), QSize(640, 480));
    EXPECT_EQ(frame->consoleButton()->text(), QStringLiteral("ファミコン/Nintendo Entertainment System"));
    // The menu text carries the shortcut after a tab.
    EXPECT_EQ(frame->action(CmdAddGame)->text(), QStringLiteral("ゲームの追加(&G)\t Ctrl+G"));
    EXPECT_EQ(frame->action(CmdSave)->statusTip(), QStringLiteral("作業中のファイルを上書きして保存"));
    EXPECT_EQ(frame->action(CmdSave)->toolTip(), QStringLiteral("保存"));
}

TEST_F(EditorTest, FolderWithMissingCurrentFileOpensEmpty)
{
    openFolder();
    // Opening a folder that lacks the current console's file gives this one error and nothing
    // else.
    EXPECT_EQ(prompter->messages,
              QStringList{QStringLiteral("|ファイル: %1 を開くことができません。（ファイルまたはフォルダがありません）")
                              .arg(pathText(folder / "codes-fc.xml"))});
    EXPECT_EQ(frame->treeModel()->rowCount(), 0);
    EXPECT_FALSE(frame->workspace().isLoaded(0));
    EXPECT_FALSE(enabled(*frame, CmdAddGame));
    EXPECT_FALSE(enabled(*frame, CmdSaveAs));
    // Folder-level commands and other consoles' entries stay on, so the user can import or switch
    // even though this console failed to load.
    EXPECT_TRUE(enabled(*frame, CmdImportCheatsFolder));
    EXPECT_TRUE(enabled(*frame, CmdConsoleFirst + 3));
    // The window title puts the folder's path before the application name.
    EXPECT_EQ(frame->windowTitle(), pathText(folder.path()) + QStringLiteral(" - Quillet"));
}

TEST_F(EditorTest, ParentOfCheatsOpensCheatsAndReportsDuplicates)
{
    fs::create_directory(folder / "cheats");
    // A second Race is appended, so the file has Race, Puzzle and Race again: three rows and one
    // duplicate.
    model::writeCodeFile(folder / "cheats" / "codes-fc.xml", *testing_support::treeFromOutline(RaceFile + "Race\n"));
    openFolder();
    // Opening the parent of a cheats folder opens the cheats folder itself.
    EXPECT_EQ(frame->workspace().folderPath(), folder / "cheats");
    EXPECT_EQ(prompter->messages, QStringList{QStringLiteral("重複チェック|1個の重複アイテムがあります。")});
    EXPECT_EQ(frame->treeModel()->rowCount(), 3);
    EXPECT_TRUE(enabled(*frame, CmdAddGame));
}

TEST_F(EditorTest, CodeFileOpensWithTheGuessedConsole)
{
    writeCodeFile("my-list-gba.txt", RaceFile);
    // The value starts at -1, so the check fails if the console dialog never runs.
    int offered = -1;
    prompter->dialogs.push_back([&](QDialog& dialog) {
        offered = dialog.findChild<QComboBox*>(QStringLiteral("console"))->currentIndex();
        dialog.accept();
    });
    ASSERT_TRUE(frame->fileCommands().openFile(folder / "my-list-gba.txt"));
    // The "-gba" in the file name makes index 4 the console the dialog offers.
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(frame->current(), 4);
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FileOpen);
    EXPECT_EQ(frame->consoleButton()->text(), QStringLiteral("ゲームボーイアドバンス"));
    // In file mode the entry for the file's own console is disabled.
    EXPECT_FALSE(enabled(*frame, CmdConsoleFirst + 4));
    EXPECT_EQ(outline(), testing_support::outlineOf(*testing_support::treeFromOutline(RaceFile)));

    writeCodeFile("plain.xml", "");
    prompter->dialogs.push_back(typeAndAccept({}));
    // Opening a file that does not exist fails and keeps the console already chosen.
    EXPECT_FALSE(frame->fileCommands().openFile(folder / "missing-fc.xml"));
    EXPECT_EQ(frame->current(), 4);
}

TEST_F(EditorTest, EditingACheatWritesTheFileAfterYes)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("Speed"));
    EXPECT_TRUE(enabled(*frame, CmdAddCode));
    // Edit is off on a cheat. The pane edits it directly, as the row table further down shows.
    EXPECT_FALSE(enabled(*frame, CmdEdit));

    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:57\n12345678"));
    EXPECT_EQ(frame->inputView()->messageArea()->toPlainText(),
              QStringLiteral("複数のコードタイプが混在しています。\n"));
    // The empty line and the spaces are dropped, so the stored code becomes "1234:57,ABCD:EF".
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:57\n\n ABCD:EF "));
    ASSERT_TRUE(frame->inputView()->updateButton()->isEnabled());

    // No to the write question keeps the change in memory only. The document stays modified and
    // the file keeps its old bytes.
    prompter->answers = {QMessageBox::No};
    QTest::mouseClick(frame->inputView()->updateButton(), Qt::LeftButton);
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("確認|ファイルが更新されます。よろしいですか？"));
    EXPECT_TRUE(frame->workspace().isModified(0));
    EXPECT_EQ(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"})->code, "1234:57,ABCD:EF");
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), testing_support::codeFileOf(RaceFile));

    // setText alone does not emit textEdited. The signal is emitted by hand so the pane sees a
    // user edit.
    frame->inputView()->nameEdit()->setText(QStringLiteral("Speed up"));
    emit frame->inputView()->nameEdit()->textEdited(QStringLiteral("Speed up"));
    prompter->answers = {QMessageBox::Yes};
    QTest::mouseClick(frame->inputView()->updateButton(), Qt::LeftButton);
    // Yes writes the file, which clears the modified state. The row shows the new name with the
    // author.
    EXPECT_FALSE(frame->workspace().isModified(0));
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Speed up [Ann]"));
    std::string expected = RaceFile;
    // 21 is the length of "Speed [Ann] = 1234:56", the part replaced by the edited line.
    expected.replace(expected.find("Speed [Ann] = 1234:56"), 21, "Speed up [Ann] = 1234:57,ABCD:EF");
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), testing_support::codeFileOf(expected));
}

TEST_F(EditorTest, PendingInputIsAskedBeforeTheSelectionMoves)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:99"));

    // Cancel keeps both the old selection and the typed input.
    prompter->answers = {QMessageBox::Cancel};
    EXPECT_FALSE(select({"Puzzle"}));
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Speed [Ann]"));
    EXPECT_TRUE(frame->inputView()->IsModified());

    // Yes applies the input and writes the file without the second question.
    prompter->answers = {QMessageBox::Yes};
    EXPECT_TRUE(select({"Puzzle"}));
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Puzzle"));
    EXPECT_EQ(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"})->code, "1234:99");
    EXPECT_FALSE(frame->workspace().isModified(0));
    // There are two messages in all, one pending-input question from each try. Yes wrote the file
    // without asking the write question.
    EXPECT_EQ(prompter->messages.size(), 2);
}

TEST_F(EditorTest, DragOntoSiblingAndUndoKeepExpansionAndSelection)
{
    writeCodeFile("codes-fc.xml", "A\n  1\nB\n  2\nC\n  3\nD\n");
    openFolder();
    CodeTreeModel& model = *frame->treeModel();
    frame->treeView()->expand(model.index(0, 0));
    ASSERT_TRUE(select({"A"}));

    // mimeData returns a new object for the caller to own. The unique_ptr frees it.
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(0, 0)}));
    // Dropping A onto row 2 (C) puts A before C, so A moves from row 0 to row 1.
    ASSERT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model.index(2, 0)));
    EXPECT_EQ(outline(), "B\n  2\nA\n  1\nC\n  3\nD\n");
    EXPECT_TRUE(frame->workspace().isModified(0));
    // The expanded state and the current row follow A to its new row.
    EXPECT_TRUE(frame->treeView()->isExpanded(model.index(1, 0)));
    EXPECT_EQ(frame->treeView()->currentIndex(), model.index(1, 0));

    frame->runCommand(CmdUndo);
    EXPECT_EQ(outline(), "A\n  1\nB\n  2\nC\n  3\nD\n");
    // After undo, A's row 0 is expanded again and B, now row 1, is not.
    EXPECT_TRUE(frame->treeView()->isExpanded(model.index(0, 0)));
    EXPECT_FALSE(frame->treeView()->isExpanded(model.index(1, 0)));
    EXPECT_EQ(frame->treeView()->currentIndex(), model.index(0, 0));
    // Neither the move nor its undo asks anything.
    EXPECT_TRUE(prompter->messages.isEmpty());
}

TEST_F(EditorTest, ChangesRestartOneDuplicateCheck)
{
    writeCodeFile("codes-fc.xml", "A\n  1\n");
    openFolder();
    for (const char* title : {"B", "C", "A"}) {
        prompter->dialogs.push_back(typeAndAccept({{QStringLiteral("title"), QString::fromUtf8(title)}}));
        frame->runCommand(CmdAddGame);
    }
    // Only adding a second A is stopped at once with the name clash message. B and C are added
    // with no message.
    EXPECT_EQ(prompter->messages, QStringList{QStringLiteral("|同じ名前がすでに存在しています。")});
    EXPECT_TRUE(frame->tree().duplicateTimer().isActive());
    // The changes started a single-shot check due in 1000 ms.
    EXPECT_EQ(frame->tree().duplicateTimer().interval(), 1000);
    // Setting a title directly goes past the commands, so no flag is set until the check runs.
    frame->currentDocument().root->children()[2]->title = "A";
    EXPECT_FALSE(frame->currentDocument().root->children()[0]->flags.test(model::Node::Duplicate));
    // Stopping the timer and invoking timeout runs the check at once, without waiting the second.
    frame->tree().duplicateTimer().stop(); // as if the second had passed
    QMetaObject::invokeMethod(&frame->tree().duplicateTimer(), "timeout");
    EXPECT_TRUE(frame->currentDocument().root->children()[0]->flags.test(model::Node::Duplicate));
    // The check ran once, and the timer is no longer active.
    EXPECT_FALSE(frame->tree().duplicateTimer().isActive());
}

TEST_F(EditorTest, ClosingAsksOnceAndSavesEveryLoadedConsole)
{
    writeCodeFile("codes-fc.xml", "A\n");
    writeCodeFile("codes-md.xml", "M\n");
    openFolder();
    prompter->dialogs.push_back(typeAndAccept({{QStringLiteral("title"), QStringLiteral("B")}}));
    frame->runCommand(CmdAddGame);
    frame->runCommand(CmdConsoleFirst + 3);
    prompter->dialogs.push_back(typeAndAccept({{QStringLiteral("title"), QStringLiteral("N")}}));
    frame->runCommand(CmdAddGame);
    // Two consoles now have unsaved changes.
    EXPECT_TRUE(frame->workspace().isModified(0) && frame->workspace().isModified(3));

    prompter->answers = {QMessageBox::Cancel};
    // Cancel stops the close.
    EXPECT_FALSE(frame->close());
    prompter->answers = {QMessageBox::Yes};
    // One Yes saves both modified consoles. The save question is counted twice in all: once from
    // the cancelled close and once from this one.
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(
        prompter->messages.count(QStringLiteral("ファイルの保存|現在のファイルは変更されています。保存しますか？")), 2);
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), testing_support::codeFileOf("A\nB\n"));
    EXPECT_EQ(readBytes(folder / "codes-md.xml"), testing_support::codeFileOf("M\nN\n"));
}

TEST_F(EditorTest, ClosingWithUnappliedInputAsks)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:99"));
    prompter->answers = {QMessageBox::Cancel};
    // Cancel at the pending-input question keeps the window open.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("確認|入力された値が保存されていません。保存しますか？"));
    prompter->answers = {QMessageBox::No};
    // No drops the input. The document is unchanged, so nothing else is asked and the window
    // closes.
    EXPECT_TRUE(frame->close());
}

TEST_F(EditorTest, KeysMoveTheFocusAndPaneKeepsShortcuts)
{
    ASSERT_NO_FATAL_FAILURE(openRaceFileShown());
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->treeView()->setFocus();
    // Tab from the tree goes to the first pane field, the author. F6 moves between the tree and
    // the pane, and Ctrl+F goes to the search box.
    QTest::keyClick(frame->treeView(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frame->inputView()->authorEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), frame->treeView());
    QTest::keyClick(frame->treeView(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), frame->inputView()->authorEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), frame->searchBox());

    // Ctrl+G in the pane is the field's key, not "add game".
    frame->inputView()->nameEdit()->setFocus();
    QTest::keyClick(frame->inputView()->nameEdit(), Qt::Key_G, Qt::ControlModifier);
    // Ctrl+G in the name field opens no dialog.
    EXPECT_TRUE(prompter->dialogTitles.isEmpty());
    frame->treeView()->setFocus();
    prompter->dialogs.push_back(cancel());
    // From the tree, Ctrl+G opens Add Game. The queued cancel() closes that dialog.
    QTest::keyClick(frame->treeView(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(prompter->dialogTitles, QStringList{QStringLiteral("ゲームの追加")});
}

TEST_F(EditorTest, LoadErrorsAreShownAndOddFilesStillOpen)
{
    testing_support::writeBytes(folder / "format-fc.xml",
                                "<database fmtver=\"1.0\"><game title=\"G\"><cheat/></game></database>");
    testing_support::writeBytes(folder / "syntax-fc.xml", "<database fmtver=\"1.0\">\n<game title=1/>");
    testing_support::writeBytes(folder / "full-fc.xml",
                                "<database fmtver=\"1.0\">"
                                    + testing_support::versionXml(model::MaxCheatsPerVersion + 1) + "</database>");
    testing_support::writeBytes(folder / "empty-fc.xml", "");
    testing_support::writeBytes(folder / "odd-fc.xml",
                                "<database fmtver=\"1.0\"><game title=\"Bad \xFF byte\"/></database>");

    // Each open goes through the console dialog, accepted as offered, before the file is read.
    for (const char* name : {"format-fc.xml", "syntax-fc.xml", "full-fc.xml"}) {
        prompter->dialogs.push_back(typeAndAccept({}));
        EXPECT_FALSE(frame->fileCommands().openFile(folder / name)) << name;
    }
    // Each broken file is refused with its own message: a node of the wrong kind with its path, an
    // XML error with file and line, and a version past the cheat limit.
    EXPECT_EQ(
        prompter->messages,
        QStringList(
            {QStringLiteral("フォーマットエラー|正しくないノードが存在しています。\n場所: /G/cheat"),
             QStringLiteral(
                 "|XMLフォーマットが正しくありません。\n引用符（' または \"）がありません\nファイル: %1\n場所: 2行目")
                 .arg(pathText(folder / "syntax-fc.xml")),
             QStringLiteral("フォーマットエラー|コードの登録最大数を越えています。")}));
    // After these failures the window still has nothing open.
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::NothingOpen);

    prompter->dialogs.push_back(typeAndAccept({}));
    // An empty file opens as an empty tree, and games can be added to it.
    ASSERT_TRUE(frame->fileCommands().openFile(folder / "empty-fc.xml"));
    EXPECT_EQ(frame->treeModel()->rowCount(), 0);
    EXPECT_TRUE(frame->action(CmdAddGame)->isEnabled());
    prompter->dialogs.push_back(typeAndAccept({}));
    ASSERT_TRUE(frame->fileCommands().openFile(folder / "odd-fc.xml"));
    // The byte that cannot be decoded in the title is shown as the replacement character, and the
    // file still opens.
    EXPECT_EQ(frame->treeModel()->index(0, 0).data().toString(), QStringLiteral("Bad \uFFFD byte"));
}

// Alt+letter never types into the pane's fields; it opens the menu of that mnemonic, from
// the pane as from the tree.
TEST_F(EditorTest, AltLettersOpenMenusAndNeverTypeIntoThePane)
{
    ASSERT_NO_FATAL_FAILURE(openRaceFileShown());
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    QMenu* fileMenu = frame->menuBar()->actions().first()->menu();
    for (QWidget* field : {static_cast<QWidget*>(frame->inputView()->nameEdit()),
                           static_cast<QWidget*>(frame->inputView()->codeEdit())}) {
        field->setFocus();
        // Alt+Q matches no menu, and it still must not type a q.
        QTest::keyClick(field, Qt::Key_Q, Qt::AltModifier); // a letter no menu takes
        // Alt+F opens the first menu, File, from either field.
        QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(fileMenu->isVisible()) << field->metaObject()->className();
        fileMenu->hide();
    }
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("Speed"));
    // Neither field got any text from the Alt keys.
    EXPECT_EQ(frame->inputView()->codeEdit()->toPlainText(), QStringLiteral("1234:56"));
    EXPECT_FALSE(frame->inputView()->IsModified());
}

// After the tree is rebuilt nothing is selected, also once the tree has the focus (when
// the view makes its first row current), so F2 and the item commands do nothing.
TEST_F(EditorTest, NothingIsSelectedAfterARebuild)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    frame->show();
    // The window must be active for the focus step below to take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    openFolder();
    frame->treeView()->setFocus();
    // processEvents lets the view react to getting the focus. That is when it makes a row current,
    // and the selection must stay empty even then.
    QApplication::processEvents();
    EXPECT_FALSE(frame->treeView()->selectionModel()->hasSelection());
    for (const int id : {CmdEdit, CmdDelete, CmdDuplicate, CmdAddCrc, CmdAddCode})
        EXPECT_FALSE(frame->action(id)->isEnabled()) << id;
    // F2 opens no dialog, and the pane shows no node.
    QTest::keyClick(frame->treeView(), Qt::Key_F2);
    EXPECT_TRUE(prompter->dialogTitles.isEmpty());
    EXPECT_FALSE(frame->inputView()->node());
}

// A path on the command line opens like a drop: a folder as a folder, a code file with
// the console question; anything else is refused with the drop's warning.
TEST_F(EditorTest, CommandLinePathsOpenLikeDrops)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    frame->fileCommands().openFromCommandLine(pathText(folder.path()));
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FolderOpen);
    EXPECT_EQ(outline(), testing_support::outlineOf(*testing_support::treeFromOutline(RaceFile)));

    // The console dialog is answered with "4", and the file opens under that console.
    prompter->dialogs = {typeAndAccept({{QStringLiteral("console"), QStringLiteral("4")}})};
    frame->fileCommands().openFromCommandLine(pathText(folder / "codes-fc.xml"));
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FileOpen);
    EXPECT_EQ(frame->current(), 4);

    // A path that does not exist is refused with the drop warning, which names only its last part.
    // What was open stays open.
    frame->fileCommands().openFromCommandLine(pathText(folder / "missing"));
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("|missingを開くことはできません。"));
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FileOpen);
}

// A folder dropped, or handed over on the command line, while background work runs waits
// until the work is done and then opens.
TEST_F(EditorTest, PathsArrivingDuringBackgroundWorkOpenAfterIt)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    const std::vector<std::function<void()>> arrivals = {
        [this] {
            QMimeData urls;
            urls.setUrls({QUrl::fromLocalFile(pathText(folder.path()))});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(frame.get(), &enter);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(frame.get(), &drop);
        },
        [this] { frame->fileCommands().openFromCommandLine(pathText(folder.path())); },
    };
    for (const auto& arrive : arrivals) {
        // Each arrival starts from nothing open.
        frame->fileCommands().closeAll();
        // The value starts as FolderOpen, so the check fails if the worker never reads the mode.
        OpenMode during = OpenMode::FolderOpen;
        runInBackground([&] {
            // The lambda runs on another thread. The blocking queued call runs the arrival on the
            // window's thread and waits until it returns.
            QMetaObject::invokeMethod(frame.get(), arrive, Qt::BlockingQueuedConnection);
            // Even 50 ms after the arrival, while the work still runs, nothing has opened.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            during = frame->workspace().openMode();
        });
        EXPECT_EQ(during, OpenMode::NothingOpen);
        // Once the work ends, the folder opens without any further step.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->workspace().openMode() == OpenMode::FolderOpen; }));
        EXPECT_EQ(outline(), testing_support::outlineOf(*testing_support::treeFromOutline(RaceFile)));
    }
}

// What the user left is there at the next start: the window's size, the splitter, the
// console; and each file dialog starts where it was last used.
TEST_F(EditorTest, LayoutConsoleAndDialogFoldersAreRemembered)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    writeCodeFile("codes-gba.xml", "G\n");
    openFolder();
    frame->runCommand(CmdConsoleFirst + 4);
    frame->resize(900, 700);
    auto* splitter = frame->findChild<QSplitter*>();
    ASSERT_TRUE(splitter);
    splitter->setSizes({500, 400});
    const QList<int> sizes = splitter->sizes();
    // An empty path means the dialog was cancelled. Only the folder it started in is recorded.
    prompter->paths = {QString()};
    frame->runCommand(CmdOpen); // with a folder open, its dialog starts there
    EXPECT_EQ(prompter->startFolders.last(), pathText(folder.path()));
    prompter->paths = {pathText(folder / "codes-gba.xml")};
    // The code file is chosen and then the console dialog is cancelled. The folder is still
    // remembered as that dialog's start.
    prompter->dialogs = {cancel()};
    frame->runCommand(CmdOpenCodeFile);
    EXPECT_TRUE(frame->close());

    // A new frame restores the window size, the splitter sizes and the console from the stored
    // settings.
    auto again = std::make_unique<CMainFrame>(std::make_unique<ScriptedPrompter>());
    EXPECT_EQ(again->size(), QSize(900, 700));
    EXPECT_EQ(again->findChild<QSplitter*>()->sizes(), sizes);
    EXPECT_EQ(again->current(), 4);
    EXPECT_TRUE(again->action(CmdConsoleFirst + 4)->isChecked());

    // prompter() returns the base type. The cast reaches the script's fields.
    auto* scripted = static_cast<ScriptedPrompter*>(&again->prompter());
    scripted->paths = {QString()};
    again->runCommand(CmdOpenCodeFile);
    // The open-code-file dialog starts in the folder where a file was last chosen in it.
    EXPECT_EQ(scripted->startFolders, QStringList{pathText(folder.path())});
}

// Where the screen is too low for the window's usual minimum (large scaling on a small
// screen), the window can be lower and the pane scrolls to its last button.
TEST_F(EditorTest, ALowWindowScrollsThePaneToItsButtons)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // On this screen the usual minimum of 640×480 applies. The size hint allows as little as 300
    // in height.
    EXPECT_EQ(frame->minimumSize(), QSize(640, 480)); // the screen holds it
    EXPECT_LE(frame->minimumSizeHint().height(), 300);
    // The minimum is dropped to stand for a screen too low for it.
    frame->setMinimumSize(0, 0);
    frame->resize(640, 330);
    QApplication::processEvents();
    // The pane is the scroll area's widget: its parent is the viewport, and the viewport's parent
    // is the area.
    auto* area = qobject_cast<QScrollArea*>(frame->inputView()->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    // At 330 high the pane no longer fits, so the area has a range to scroll.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    area->ensureWidgetVisible(frame->inputView()->updateButton());
    // This is the Update button's rectangle in viewport coordinates. After ensureWidgetVisible it
    // must lie fully inside.
    const QRect button(frame->inputView()->updateButton()->mapTo(area->viewport(), QPoint()),
                       frame->inputView()->updateButton()->size());
    EXPECT_TRUE(area->viewport()->rect().contains(button)) << button.top();
}

// What each kind of row enables of the item commands, in a cheats folder and in a single
// code file alike.
TEST_F(EditorTest, EachKindOfRowEnablesItsItemCommands)
{
    struct Row {
        const char* kind;
        std::vector<std::string> path;
        std::set<int> enabled;
    };
    // For each kind of row, the set lists the item commands expected on. Every command not in the
    // set must be off.
    const Row rows[] = {
        {"no row", {}, {}},
        {"game", {"Race"}, {CmdAddCrc, CmdDelete, CmdDuplicate, CmdEdit}},
        {"version", {"Race", "CRC:1A2B3C4D (J)"}, {CmdAddCode, CmdAddCrc, CmdDelete, CmdDuplicate, CmdEdit}},
        {"cheat", {"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}, {CmdAddCode, CmdDelete, CmdDuplicate}},
    };
    writeCodeFile("codes-fc.xml", RaceFile);
    // The same table is checked in a folder and then in a single file opened through the console
    // dialog.
    for (const bool singleFile : {false, true}) {
        if (singleFile) {
            prompter->dialogs.push_back(typeAndAccept({}));
            ASSERT_TRUE(frame->fileCommands().openFile(folder / "codes-fc.xml"));
        } else {
            openFolder();
        }
        for (const Row& row : rows) {
            // An invalid index leaves no row current.
            if (row.path.empty())
                frame->treeView()->setCurrentIndex(QModelIndex());
            else
                ASSERT_TRUE(select(row.path)) << row.kind;
            for (const int id : {CmdAddCode, CmdAddCrc, CmdDelete, CmdDuplicate, CmdEdit})
                EXPECT_EQ(enabled(*frame, id), row.enabled.count(id) == 1)
                    << row.kind << " " << id << (singleFile ? " in a single file" : " in a folder");
            // Add Game is on for every row, and with no row at all.
            EXPECT_TRUE(enabled(*frame, CmdAddGame)) << row.kind;
        }
    }
}

// Every command that would pass over the pane's typed input asks first, and each answer
// does what it says: はい applies the input (and writes it), いいえ drops it, キャンセル keeps
// it in the pane and stops the command.
TEST_F(EditorTest, EveryTriggerOfThePendingInputQuestionTakesEachAnswer)
{
    struct Trigger {
        const char* name;
        std::function<void(CMainFrame&)> run;
        int asksBefore = 0; // questions of the command's own before it (answered はい)
        // What the command goes on to ask once the input is settled: a question (answered
        // いいえ) or a file (none chosen).
        bool asksAfter = false;
        bool choosesFile = false;
    };
    // Delete asks its own question first, answered Yes. The console switch asks a further question
    // after the input is settled, answered No. Import and database each open a file dialog,
    // answered with an empty path.
    const Trigger triggers[] = {
        {"selection", [this](CMainFrame&) { select({"Puzzle"}); }},
        {"save", [](CMainFrame& frame) { frame.fileCommands().save(); }},
        {"close", [](CMainFrame& frame) { frame.fileCommands().closeAll(); }},
        {"undo", [](CMainFrame& frame) { frame.runCommand(CmdUndo); }},
        {"delete", [](CMainFrame& frame) { frame.runCommand(CmdDelete); }, 1},
        {"console switch", [](CMainFrame& frame) { frame.runCommand(CmdConsoleFirst + 1); }, 0, true},
        {"import", [](CMainFrame& frame) { frame.runCommand(CmdImportCodeFile); }, 0, false, true},
        {"game database", [](CMainFrame& frame) { frame.runCommand(CmdAddDatabase); }, 0, false, true},
    };
    struct Answer {
        QMessageBox::StandardButton button;
        bool inputStays;
        std::string onDisk;
    };
    const std::string typed = "Race\n"
                              "  1A2B3C4D (J)\n"
                              "    Speeder [Ann] = 1234:56\n"
                              "    Lives [Bob] = 12345678 #PAR\n"
                              "Puzzle\n"
                              "  22222222\n";
    // Only Yes writes the typed name (Speeder) to disk. No and Cancel leave RaceFile there, and
    // only Cancel keeps the input in the pane.
    const Answer answers[] = {
        {QMessageBox::Yes, false, typed}, {QMessageBox::No, false, RaceFile}, {QMessageBox::Cancel, true, RaceFile}};
    const QString question = QStringLiteral("確認|入力された値が保存されていません。保存しますか？");
    for (const Trigger& trigger : triggers)
        for (const Answer& answer : answers) {
            writeCodeFile("codes-fc.xml", RaceFile);
            openFolder();
            ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
            // The keys are typed into the name field, and the expected file holds "Speeder", so
            // "er" lands after "Speed".
            QTest::keyClicks(frame->inputView()->nameEdit(), QStringLiteral("er"));
            prompter->messages.clear();
            // The queue holds the command's own Yes answers, then the answer under test. The
            // follow-up No or empty path is added only when the command goes on past the question.
            prompter->answers.assign(static_cast<std::size_t>(trigger.asksBefore), QMessageBox::Yes);
            prompter->answers.push_back(answer.button);
            const bool goesOn = answer.button != QMessageBox::Cancel;
            if (goesOn && trigger.asksAfter)
                prompter->answers.push_back(QMessageBox::No);
            if (goesOn && trigger.choosesFile)
                prompter->paths.push_back(QString());
            trigger.run(*frame);
            ASSERT_GT(prompter->messages.size(), trigger.asksBefore) << trigger.name << " " << answer.button;
            // The pending-input question comes right after the command's own questions.
            EXPECT_EQ(prompter->messages.at(trigger.asksBefore), question) << trigger.name << " " << answer.button;
            EXPECT_EQ(frame->inputView()->IsModified(), answer.inputStays) << trigger.name << " " << answer.button;
            EXPECT_EQ(readBytes(folder / "codes-fc.xml"), testing_support::codeFileOf(answer.onDisk))
                << trigger.name << " " << answer.button;
            // Reload is called, then the switch to console 0 and closeAll, with No to whatever
            // they ask. The next round then starts from a fresh open.
            frame->inputView()->Reload();
            prompter->answers = {QMessageBox::No, QMessageBox::No, QMessageBox::No};
            frame->runCommand(CmdConsoleFirst);
            frame->fileCommands().closeAll();
        }
}

// What a screen reader says: the search box has a name, and the tool bar's buttons say
// what they do without the menu's key text.
TEST_F(EditorTest, SearchBoxAndToolBarButtonsHaveAccessibleNames)
{
    EXPECT_EQ(frame->searchBox()->accessibleName(), QStringLiteral("検索"));
    QStringList names;
    // Only the buttons of actions that carry data, and no separators, are counted: the command
    // buttons.
    for (QAction* action : frame->toolBar()->actions())
        if (QWidget* button = frame->toolBar()->widgetForAction(action);
            button && !action->isSeparator() && action->data().isValid())
            names << button->accessibleName();
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("開く"), QStringLiteral("保存"), QStringLiteral("コードファイルをインポート"),
                           QStringLiteral("ゲームを追加"), QStringLiteral("CRCを追加"), QStringLiteral("コードを追加"),
                           QStringLiteral("削除")}));
}

// What was opened comes back under ファイル › 最近使ったフォルダ after a restart, newest
// first; one that is gone is taken off the list with a word when chosen.
TEST_F(EditorTest, RecentFoldersSurviveARestart)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    testing_support::TempDir other;
    model::writeCodeFile(other / "codes-fc.xml", *testing_support::treeFromOutline("Other\n"));
    // Other is opened first and this folder second, so this folder is the newest.
    ASSERT_TRUE(frame->fileCommands().openFolder(other.path()));
    openFolder();
    // The old frame is destroyed, and a new one reads the stored list.
    frame.reset();
    auto scripted = std::make_unique<ScriptedPrompter>();
    prompter = scripted.get();
    frame = std::make_unique<CMainFrame>(std::move(scripted));

    QMenu* recent = nullptr;
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("最近使ったフォルダ(&U)"))
            recent = menu;
    ASSERT_TRUE(recent);
    ASSERT_GE(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("&1 ") + pathText(folder.path()));
    EXPECT_EQ(recent->actions()[1]->text(), QStringLiteral("&2 ") + pathText(other.path()));
    // Opening the second entry makes other the newest.
    recent->actions()[1]->trigger();
    EXPECT_EQ(outline(), "Other\n");

    const QString gone = pathText(other.path());
    boost::filesystem::remove_all(other.path());
    // The folder behind the newest entry is gone. Choosing it shows the message and drops the
    // entry, so this folder is first again.
    recent->actions()[0]->trigger(); // the newest is "other" now
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral("|%1 はもうありません。最近使ったフォルダの一覧から外しました。").arg(gone));
    EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("&1 ") + pathText(folder.path()));
}

// An empty window shows how to begin in the tree's place: the open command and the recent
// folders; once something is open, the tree takes its place.
TEST_F(EditorTest, AnEmptyWindowShowsWhatToDoFirst)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    // Opening once puts the folder in the recent list for the restarted frame's start page.
    openFolder();
    frame.reset();
    auto scripted = std::make_unique<ScriptedPrompter>();
    prompter = scripted.get();
    frame = std::make_unique<CMainFrame>(std::move(scripted));
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));

    StartPage* start = frame->startPage();
    EXPECT_TRUE(start->isVisible());
    // The start page stands in the tree's place while nothing is open.
    EXPECT_FALSE(frame->treeView()->isVisible());
    EXPECT_EQ(start->openButton()->text(), QStringLiteral("開く(&O)... (Ctrl+O)"));
    ASSERT_EQ(start->recentButtons().size(), 1);
    EXPECT_EQ(start->recentButtons()[0]->text(), pathText(folder.path()));

    prompter->paths = {QString()}; // the open dialog is cancelled
    start->openButton()->click();
    // The open button ran the open dialog once. Cancelling it leaves the start page showing.
    EXPECT_EQ(prompter->startFolders.size(), 1);
    EXPECT_TRUE(start->isVisible());

    start->recentButtons()[0]->setFocus();
    // The recent button opens its folder. The tree replaces the start page and takes the focus.
    start->recentButtons()[0]->click();
    EXPECT_EQ(outline(), RaceFile);
    EXPECT_FALSE(start->isVisible());
    EXPECT_TRUE(frame->treeView()->isVisible());
    EXPECT_EQ(frame->focusWidget(), frame->treeView());
}
