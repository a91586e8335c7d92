/*
 * Drives the editor's main frame through its commands, shortcut keys and dropped files, then
 * checks the tree outline, the selection, the input pane, undo and save states, the prompts and
 * the bytes written. Each test writes code files into the fixture's folder and opens it. It then
 * selects nodes by their labels and runs commands through runCommand, action triggers or simulated
 * keys. The fixture's prompter plays the user: answers, dialog scripts and paths are queued before
 * a command, and the messages, dialog titles, proposed names and beeps it records are compared
 * afterwards. Outlines indent two spaces per level: a game title, a version's CRC and optional
 * region, then a cheat as name [author] = code.
 */
#include "EditorFixture.h"

#include "ChildProcess.h"
#include "CodeEdit.h"
#include "CodeFileWriter.h"
#include "CommandId.h"
#include "QtText.h"
#include "TreeText.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QContextMenuEvent>
#include <QTimer>
#include <QToolButton>

#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <sys/stat.h>

namespace fs = boost::filesystem;
using testing_support::codeFileOf;
using testing_support::readBytes;

TEST_F(EditorTest, AddCodeNamesNewCheatsUniquely)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    // Versions are addressed with a CRC: prefix on their label, while the outline prints the bare
    // CRC and region.
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)"}));
    // Each add goes under the selected version and leaves the new cheat selected. So the three
    // names show how a taken name gets 1, then 2, appended rather than repeating.
    for (int i = 0; i < 3; ++i)
        frame->runCommand(CmdAddCode);
    // The three new cheats follow the existing two in the order added, all owned by [User], with
    // no code yet.
    EXPECT_EQ(outline(),
              "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 12345678 #PAR\n"
              "    新しいコード [User]\n    新しいコード1 [User]\n    新しいコード2 [User]\nPuzzle\n  22222222\n");
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("新しいコード2 [User]"));
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("新しいコード2"));
    EXPECT_TRUE(frame->inputView()->codeEdit()->isEnabled());
    EXPECT_TRUE(frame->workspace().isModified(0));
    EXPECT_TRUE(frame->action(CmdUndo)->isEnabled());
}

// Puzzle gets two CRC adds and two title edits. 1a2b3c4d already exists under Race (the case
// differs), so it is refused. 33333333 (E) is added. The title Race belongs to the other game, so
// it is refused. Puzzle II is accepted.
TEST_F(EditorTest, AddAndEditRefuseConflicts)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Puzzle"}));
    prompter->dialogs = {typeAndAccept({{QStringLiteral("crc"), QStringLiteral("1a2b3c4d")}}),
                         typeAndAccept({{QStringLiteral("crc"), QStringLiteral("33333333")},
                                        {QStringLiteral("region"), QStringLiteral("(E)")}}),
                         typeAndAccept({{QStringLiteral("title"), QStringLiteral("Race")}}),
                         typeAndAccept({{QStringLiteral("title"), QStringLiteral("Puzzle II")}})};
    frame->runCommand(CmdAddCrc);
    frame->runCommand(CmdAddCrc);
    // The game is selected again so that the edits act on it and not on what the CRC adds left
    // selected.
    ASSERT_TRUE(select({"Puzzle"}));
    frame->runCommand(CmdEdit);
    frame->runCommand(CmdEdit);
    // A recorded message is its caption, a bar, then its text. Both refusals have an empty
    // caption, and each refused dialog is not shown again.
    EXPECT_EQ(prompter->messages, QStringList({QStringLiteral("|同じCRCがすでに存在しています。"),
                                               QStringLiteral("|同じゲームタイトルがすでに存在しています。")}));
    // Four titles for four dialog scripts: each command shows its dialog once, whether or not the
    // value is kept.
    EXPECT_EQ(prompter->dialogTitles, QStringList({QStringLiteral("CRCを追加"), QStringLiteral("CRCを追加"),
                                                   QStringLiteral("ゲームの編集"), QStringLiteral("ゲームの編集")}));
    EXPECT_EQ(outline(), "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 12345678 #PAR\n"
                         "Puzzle II\n  22222222\n  33333333 (E)\n");
}

// Duplicating a game appends a copy titled with " (1)". It keeps the regions and cheats, sets
// every copied CRC to 00000000 after one notice, and selects the copy.
TEST_F(EditorTest, DuplicateGameGetsAUniqueTitleAndZeroCrcs)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Race"}));
    frame->runCommand(CmdDuplicate);
    EXPECT_EQ(prompter->messages, QStringList{QStringLiteral("通知|複製したCRCは「00000000」に設定されます。")});
    EXPECT_EQ(outline(), "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 12345678 #PAR\n"
                         "Race (1)\n  00000000 (J)\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 12345678 #PAR\n"
                         "Puzzle\n  22222222\n");
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Race (1)"));

    // A version is duplicated only with a CRC or region of its own.
    ASSERT_TRUE(select({"Puzzle", "CRC:22222222"}));
    // The first dialog is accepted as filled in, repeating 22222222 with the same region, so
    // nothing is added. The second types 44444444, which is appended after the original version.
    prompter->dialogs = {typeAndAccept({}), typeAndAccept({{QStringLiteral("crc"), QStringLiteral("44444444")}})};
    frame->runCommand(CmdDuplicate);
    frame->runCommand(CmdDuplicate);
    EXPECT_EQ(testing_support::outlineOf(*nodeAt({"Puzzle"})), "Puzzle\n  22222222\n  44444444\n");
}

// Delete asks first. No leaves the document unmodified. The Delete key on the tree goes through
// the same question, and Yes removes the cheat.
TEST_F(EditorTest, DeleteAsksAndTheKeyDoesTheSame)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"}));
    prompter->answers = {QMessageBox::No};
    frame->runCommand(CmdDelete);
    EXPECT_EQ(prompter->messages, QStringList{QStringLiteral("削除の確認|「Lives [Bob]」を削除しますか？")});
    EXPECT_FALSE(frame->workspace().isModified(0));

    prompter->answers = {QMessageBox::Yes};
    QTest::keyClick(frame->treeView(), Qt::Key_Delete);
    EXPECT_EQ(testing_support::outlineOf(*nodeAt({"Race"})), "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:56\n");
    frame->runCommand(CmdUndo);
    // Turning RaceFile into a tree and back gives the outline as loaded, so one undo restores the
    // whole file.
    EXPECT_EQ(outline(), testing_support::outlineOf(*testing_support::treeFromOutline(RaceFile)));
}

// Puzzle is renamed Quiz, then text is typed into a cheat's code without being applied.
TEST_F(EditorTest, UndoWithPendingInputOnlyAsks)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Puzzle"}));
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Quiz")}})};
    frame->runCommand(CmdEdit);
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("zz"));

    // With input pending, the first Undo only asks about it. No drops the typed text and the
    // rename stays. The second Undo reverts the rename and selects the game again.
    prompter->answers = {QMessageBox::No};
    frame->runCommand(CmdUndo);
    EXPECT_EQ(nodeAt({"Quiz"})->title, "Quiz");
    EXPECT_FALSE(frame->inputView()->IsModified());
    frame->runCommand(CmdUndo);
    EXPECT_TRUE(nodeAt({"Puzzle"}));
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Puzzle"));
    frame->runCommand(CmdRedo);
    EXPECT_TRUE(nodeAt({"Quiz"}));
    // After the one redo there is nothing left to redo.
    EXPECT_FALSE(frame->action(CmdRedo)->isEnabled());
}

// Console 1 is the second code file. A game is added to it and a copy is written with Save As. The
// copy leaves the console modified and the window still naming the folder. Save then writes only
// the changed file.
TEST_F(EditorTest, SaveWritesEveryLoadedConsoleAndSaveAsWritesACopy)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    writeCodeFile("codes-sfc.xml", "S\n");
    openFolder();
    frame->runCommand(CmdConsoleFirst + 1);
    EXPECT_EQ(frame->consoleButton()->text(), QStringLiteral("スーパーファミコン/Super Nintendo Entertainment System"));
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("T")}})};
    frame->runCommand(CmdAddGame);

    prompter->paths = {pathText(folder / "copy.xml")};
    frame->runCommand(CmdSaveAs);
    // Save As proposes the current console's file name, not the name of the copy.
    EXPECT_EQ(prompter->proposedNames, QStringList{QStringLiteral("codes-sfc.xml")});
    EXPECT_EQ(readBytes(folder / "copy.xml"), codeFileOf("S\nT\n"));
    EXPECT_TRUE(frame->workspace().isModified(1));
    EXPECT_EQ(frame->windowTitle(), pathText(folder.path()) + QStringLiteral(" - Quillet"));

    frame->runCommand(CmdSave);
    EXPECT_FALSE(frame->workspace().isModified(1));
    EXPECT_EQ(readBytes(folder / "codes-sfc.xml"), codeFileOf("S\nT\n"));
    // The first console's file was not changed, and its bytes are those written at the start.
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf(RaceFile));
    EXPECT_FALSE(frame->action(CmdSave)->isEnabled());
}

// Console 2 has no file in the folder, so switching to it asks whether to create one.
TEST_F(EditorTest, SwitchingToAMissingConsoleFileOffersToCreateIt)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    prompter->answers = {QMessageBox::No};
    frame->runCommand(CmdConsoleFirst + 2);
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral("確認|「PCエンジン/Turbo Grafx」コードファイルがありません。\n新しく作成しますか？"));
    // No keeps console 0 current and checked, and creates no file.
    EXPECT_EQ(frame->current(), 0);
    EXPECT_TRUE(frame->action(CmdConsoleFirst)->isChecked());
    EXPECT_FALSE(fs::exists(folder / "codes-pce.xml"));

    prompter->answers = {QMessageBox::Yes};
    frame->runCommand(CmdConsoleFirst + 2);
    EXPECT_EQ(frame->current(), 2);
    EXPECT_TRUE(frame->workspace().isLoaded(2));
    // Yes writes an empty database with CRLF line ends, switches to console 2 and shows an empty
    // tree.
    EXPECT_EQ(readBytes(folder / "codes-pce.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<database fmtver=\"1.0\"/>\r\n");
    EXPECT_EQ(frame->treeModel()->rowCount(), 0);
}

// Drops open by kind. A .XML name in capitals opens in file mode after one dialog is accepted as
// shown, and a .json file is refused with a warning. A folder opens in folder mode, and /dev/null
// leaves the mode as it was.
TEST_F(EditorTest, DroppedFilesOpenByExtension)
{
    writeCodeFile("CODES-FC.XML", RaceFile);
    testing_support::writeBytes(folder / "list.json", "{}");
    prompter->dialogs = {typeAndAccept({})};
    frame->fileCommands().openDropped(pathText(folder / "CODES-FC.XML"));
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FileOpen);
    EXPECT_EQ(frame->treeModel()->rowCount(), 2);

    frame->fileCommands().openDropped(pathText(folder / "list.json"));
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("|list.jsonを開くことはできません。"));
    EXPECT_EQ(prompter->icons.last(), QMessageBox::Warning);

    frame->fileCommands().openDropped(pathText(folder.path()));
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FolderOpen);
    frame->fileCommands().openDropped(QStringLiteral("/dev/null"));
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FolderOpen);
}

// Ctrl+C and Ctrl+V reach the tree only with the window shown and active, hence the show and the
// wait. The cheat is appended to the selected version. The same paste onto a game adds nothing and
// does not beep.
TEST_F(EditorTest, CopyAndPasteACheatIntoAnotherVersion)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->treeView()->setFocus();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame->treeView(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(select({"Puzzle", "CRC:22222222"}));
    QTest::keyClick(frame->treeView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(testing_support::outlineOf(*nodeAt({"Puzzle"})), "Puzzle\n  22222222\n    Speed [Ann] = 1234:56\n");
    ASSERT_TRUE(select({"Puzzle"}));
    QTest::keyClick(frame->treeView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prompter->beeps, 0);
}

// After an added game, the file is replaced by a folder of the same name, so the save cannot write
// it.
TEST_F(EditorTest, FailedSaveIsReportedAndKeepsTheDocumentModified)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("New")}})};
    frame->runCommand(CmdAddGame);
    fs::remove(folder / "codes-fc.xml");
    fs::create_directory(folder / "codes-fc.xml");
    prompter->answers = {QMessageBox::Save}; // overwrite what is now on disk
    // save() returns false and names the path as a folder. The document stays modified, Save stays
    // enabled, and the folder is left as it was.
    EXPECT_FALSE(frame->fileCommands().save());
    EXPECT_EQ(
        prompter->messages.last(),
        QStringLiteral("|'%1'に書き込むことができません。（フォルダです）").arg(pathText(folder / "codes-fc.xml")));
    EXPECT_TRUE(frame->workspace().isModified(0));
    EXPECT_TRUE(frame->action(CmdSave)->isEnabled());
    EXPECT_TRUE(fs::is_directory(folder / "codes-fc.xml"));
}

// A click or a key that reaches the tree before the new tree was painted (it waited while
// a file was read) is dropped; once the tree has been seen, clicks work again.
TEST_F(EditorTest, InputMadeBeforeANewTreeWasSeenIsDropped)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    openFolder();
    frame->runCommand(CmdExpandAll);
    clickRow({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"});
    QTest::keyClick(frame->treeView(), Qt::Key_Delete);
    // The click and the Delete key came before the tree was painted. The pane holds no node, and
    // no delete question was asked.
    EXPECT_EQ(frame->inputView()->node(), nullptr);
    EXPECT_TRUE(prompter->messages.isEmpty());

    // Waits until the viewport can be grabbed with a nonzero width, that is, once it has been
    // painted. Then it runs the queued events so that the tree counts as seen before the next
    // click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->treeView()->viewport()->grab().width() > 0; }));
    QApplication::processEvents();
    clickRow({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"});
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("Lives"));
}

// The console menu is one exclusive group; a switch refused after a click (No to creating
// the file, Cancel on the pending input) leaves the mark on the current console alone.
TEST_F(EditorTest, ConsoleMarkStaysOnTheCurrentConsoleAfterARefusedClick)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    // Console 2's action has no file behind it, and it belongs to an exclusive group with the
    // other console actions.
    QAction* pce = frame->action(CmdConsoleFirst + 2);
    ASSERT_TRUE(pce->actionGroup() && pce->actionGroup()->isExclusive());
    // Collects the indices of every checked console action. An exclusive group should give exactly
    // one.
    auto checked = [this] {
        QList<int> marked;
        for (int console = 0; console < model::HardwareCount; ++console)
            if (frame->action(CmdConsoleFirst + console)->isChecked())
                marked << console;
        return marked;
    };
    // Triggering through the action checks it before the switch runs. The refused switch must put
    // the mark back on console 0.
    prompter->answers = {QMessageBox::No};
    pce->trigger();
    EXPECT_EQ(checked(), QList<int>{0});

    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    // Cancel on the pending-input question stops the switch to console 1, and both the mark and
    // the current console stay at 0.
    prompter->answers = {QMessageBox::Cancel};
    frame->action(CmdConsoleFirst + 1)->trigger();
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("確認|入力された値が保存されていません。保存しますか？"));
    EXPECT_EQ(checked(), QList<int>{0});
    EXPECT_EQ(frame->current(), 0);
}

// Save As opens in the folder of what is open and adds ".xml" to a name without an
// extension.
TEST_F(EditorTest, SaveAsProposesTheOpenFolderAndAddsTheExtension)
{
    writeCodeFile("codes-gb.xml", "G\n");
    openFolder();
    // Console 5 is the one whose file was written, so it has a tree to save.
    frame->runCommand(CmdConsoleFirst + 5);
    struct Case {
        std::string typed;
        std::string written;
    };
    // gbcopy has no extension and becomes gbcopy.xml, copy.txt is kept as typed, and v1.2/x
    // becomes v1.2/x.xml. The dot in the folder name does not count as an extension.
    for (const Case& c : {Case{"gbcopy", "gbcopy.xml"}, Case{"copy.txt", "copy.txt"}, Case{"v1.2/x", "v1.2/x.xml"}}) {
        // Creates the v1.2 folder for the third case. For the first two the parent is the open
        // folder itself.
        boost::filesystem::create_directories((folder / c.typed).parent_path());
        prompter->paths = {pathText(folder / c.typed)};
        frame->runCommand(CmdSaveAs);
        EXPECT_EQ(readBytes(folder / c.written), codeFileOf("G\n")) << c.typed;
        // Where ".xml" was added, nothing may exist under the name as typed.
        EXPECT_FALSE(fs::exists(folder / c.typed) && c.typed != c.written) << c.typed;
        EXPECT_EQ(frame->statusBar()->currentMessage(),
                  pathText(folder / c.written) + QStringLiteral(" に保存しました。"))
            << c.typed;
    }
    // All three Save As dialogs propose the open folder and the console's file name.
    EXPECT_EQ(prompter->proposedFolders, QStringList(3, pathText(folder.path())));
    EXPECT_EQ(prompter->proposedNames, QStringList(3, QStringLiteral("codes-gb.xml")));
}

// Ctrl+V in the tree: a game after a selected game, a cheat at the end of a selected
// version or after a selected cheat; another pairing does nothing; nothing copied (or
// the copy deleted) beeps.
TEST_F(EditorTest, PasteOfEachKind)
{
    // The file has game A with version 1 holding cheat x and an empty version 2, then an empty
    // game B.
    writeCodeFile("codes-fc.xml", "A\n  1\n    x [a]\n  2\nB\n");
    openFolder();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->treeView()->setFocus();
    auto key = [this](Qt::Key letter) { QTest::keyClick(frame->treeView(), letter, Qt::ControlModifier); };

    ASSERT_TRUE(select({"A"}));
    key(Qt::Key_V);
    EXPECT_EQ(prompter->beeps, 1); // nothing copied yet
    key(Qt::Key_C);
    ASSERT_TRUE(select({"B"}));
    // Game A pasted with B selected goes after B as A (1), both of its CRCs set to 00000000 and
    // its cheat kept.
    key(Qt::Key_V);
    ASSERT_TRUE(select({"A", "CRC:1", "x [a]"}));
    key(Qt::Key_C);
    // A cheat pasted onto itself goes after it as x (1). Pasted onto version 2, it is appended
    // there as x.
    key(Qt::Key_V);
    ASSERT_TRUE(select({"A", "CRC:2"}));
    key(Qt::Key_V);
    ASSERT_TRUE(select({"B"}));
    key(Qt::Key_V); // a cheat onto a game: nothing
    // One beep in all: the first paste, before anything was copied.
    EXPECT_EQ(outline(),
              "A\n  1\n    x [a]\n    x (1) [a]\n  2\n    x [a]\nB\nA (1)\n  00000000\n    x [a]\n  00000000\n");
    EXPECT_EQ(prompter->beeps, 1);

    // The copied cheat is deleted, and the undo history is cleared.
    ASSERT_TRUE(select({"A", "CRC:1", "x [a]"}));
    prompter->answers = {QMessageBox::Yes};
    frame->runCommand(CmdDelete);
    frame->currentDocument().history.clear(); // the deleted cheat is gone for good
    ASSERT_TRUE(select({"A", "CRC:2"}));
    key(Qt::Key_V);
    // A copy whose source is gone pastes nothing and beeps, like an empty clipboard.
    EXPECT_EQ(prompter->beeps, 2);
}

// A version is copied like a game or a cheat and pasted into a game (at its end) or after
// a version, asking for its CRC as a duplicate does; a CRC already there is refused.
TEST_F(EditorTest, VersionsAreCopiedAndPastedWithANewCrc)
{
    // Game A has version 1 with one cheat, and game B has version 2.
    writeCodeFile("codes-fc.xml", "A\n  1\n    x [a] = 007F:06\nB\n  2\n");
    openFolder();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // Painting the viewport makes the tree count as seen, so the key presses that follow are not
    // dropped.
    frame->treeView()->viewport()->repaint();
    frame->treeView()->setFocus();
    auto key = [this](Qt::Key letter) { QTest::keyClick(frame->treeView(), letter, Qt::ControlModifier); };
    ASSERT_TRUE(select({"A", "CRC:1"}));
    key(Qt::Key_C);
    ASSERT_TRUE(select({"B"}));
    // A copied version pasted onto game B asks for a CRC, and 3 is appended as B's last version
    // with the cheat.
    prompter->dialogs = {typeAndAccept({{QStringLiteral("crc"), QStringLiteral("3")}})};
    key(Qt::Key_V);
    ASSERT_TRUE(select({"B", "CRC:2"}));
    prompter->dialogs = {typeAndAccept({{QStringLiteral("crc"), QStringLiteral("2")}})};
    // Pasting after version 2 with CRC 2, already in B, is refused with the duplicate-CRC message,
    // and nothing is added.
    key(Qt::Key_V); // CRC 2 is taken
    EXPECT_EQ(prompter->messages, QStringList{QStringLiteral("|同じCRCがすでに存在しています。")});
    EXPECT_EQ(outline(), "A\n  1\n    x [a] = 007F:06\nB\n  2\n  3\n    x [a] = 007F:06\n");
    // The accepted paste is undone in one step.
    frame->runCommand(CmdUndo);
    EXPECT_EQ(outline(), "A\n  1\n    x [a] = 007F:06\nB\n  2\n");
}

// An FC game pasted into SFC: kept, with how many of its codes are wrong there said in a
// message and in the status bar, and in red in the pane when such a cheat is shown.
TEST_F(EditorTest, APasteAcrossConsolesSaysWhatIsNotValidThere)
{
    // The first console's Race is copied and pasted after Super in the second console's tree.
    writeCodeFile("codes-fc.xml", RaceFile);
    writeCodeFile("codes-sfc.xml", "Super\n");
    openFolder();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_TRUE(select({"Race"}));
    QTest::keyClick(frame->treeView(), Qt::Key_C, Qt::ControlModifier);
    frame->runCommand(CmdConsoleFirst + 1);
    frame->treeView()->viewport()->repaint(); // the new tree seen: keys reach it
    ASSERT_TRUE(select({"Super"}));
    // Cleared so that only the paste's own messages are compared.
    prompter->messages.clear();
    QTest::keyClick(frame->treeView(), Qt::Key_V, Qt::ControlModifier);
    const QString report = QStringLiteral("貼り付けたコードのうち 2 個は "
                                          "スーパーファミコン/Super Nintendo Entertainment System "
                                          "のコードとして正しくありません。");
    // The paste first gives the zero-CRC notice, then says that 2 codes are not valid for the
    // second console. Those are Race's two cheats. The same count is shown in the status bar.
    EXPECT_EQ(prompter->messages, (QStringList{QStringLiteral("通知|複製したCRCは「00000000」に設定されます。"),
                                               QStringLiteral("通知|") + report}));
    EXPECT_EQ(frame->statusBar()->currentMessage(), report);
    ASSERT_TRUE(select({"Race", "CRC:00000000 (J)", "Speed [Ann]"}));
    // The pasted cheat, shown in the pane, has a nonempty message area.
    EXPECT_FALSE(frame->inputView()->messageArea()->toPlainText().isEmpty());
}

// Opened by a user who may not write there: the title bar says so, and a save names what
// is read-only, the file or its folder. (In a child that becomes another user: root may
// write anywhere.)
TEST_F(EditorTest, WhatCannotBeSavedWhereItIsIsMarkedAndNamed)
{
    // A read-only file in a writable folder, and a writable file in a folder without write access.
    // Each has its own message, and both get the read-only mark in the title.
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        QString saveMessage;
    };
    const QString file = pathText(folder / "codes-fc.xml");
    const Case cases[] = {
        {"read-only file", 0777, 0644,
         QStringLiteral("|%1 は読み取り専用のため保存できません。\n「名前をつけて保存」で別の場所に保存できます。")
             .arg(file)},
        {"read-only folder", 0755, 0666,
         QStringLiteral("|%1 を保存できません。フォルダ %2 が読み取り専用のため、保存に使う一時ファイルを作れません。\n"
                        "「名前をつけて保存」で別の場所に保存できます。")
             .arg(file, pathText(folder.path()))},
    };
    for (const Case& c : cases) {
        writeCodeFile("codes-fc.xml", "Start\n");
        ::chmod((folder / "codes-fc.xml").c_str(), c.fileMode);
        ::chmod(folder.path().c_str(), c.folderMode);
        const QString title = pathText(folder.path()) + QStringLiteral(" [読み取り専用] - Quillet");
        const int status = testing_support::runInChild([&] {
            // 99 means the child could not switch user, so the status shows that no check ran.
            if (!testing_support::becomeUser(1000, 1000))
                return 99;
            openFolder();
            prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Mine")}})};
            frame->runCommand(CmdAddGame);
            const bool saved = frame->fileCommands().save();
            const bool titled = frame->windowTitle() == title;
            const bool named = prompter->messages.last() == c.saveMessage;
            // On a mismatch the actual title and message go to stderr, since only the status comes
            // back from the child.
            if (!titled || !named)
                std::fprintf(stderr, "%s\n%s\n", qPrintable(frame->windowTitle()),
                             qPrintable(prompter->messages.last()));
            // Bits of the status: 1 if the save succeeded, 2 for a wrong title, 4 for a wrong
            // message. Status 0 means every check held.
            return (saved ? 1 : 0) + (titled ? 0 : 2) + (named ? 0 : 4);
        });
        // The folder is made writable again so the next case can write its file, and so can the
        // final open.
        EXPECT_EQ(status, 0) << c.name;
        ::chmod(folder.path().c_str(), 0755);
    }
    // Root may write: nothing to mark.
    openFolder();
    EXPECT_EQ(frame->windowTitle(), pathText(folder.path()) + QStringLiteral(" - Quillet"));
}

// Ctrl+S while the pane holds typed input: Save is there, the question comes first, and
// with its default answer the typed text is applied and saved.
TEST_F(EditorTest, SaveWithTypedInputSavesTheInput)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    // End, Backspace and 7 turn the shown code 1234:56 into 1234:57 without applying it.
    frame->inputView()->codeEdit()->setFocus();
    QTest::keyClick(frame->inputView()->codeEdit(), Qt::Key_End);
    QTest::keyClick(frame->inputView()->codeEdit(), Qt::Key_Backspace);
    QTest::keyClicks(frame->inputView()->codeEdit(), QStringLiteral("7"));
    ASSERT_TRUE(frame->inputView()->IsModified());
    // Command states are recomputed here, so Save is enabled by the typed input alone.
    frame->updateCommandStates();
    EXPECT_TRUE(frame->action(CmdSave)->isEnabled());

    // NoButton takes the question's default answer. That applies the typed code, and Save then
    // writes it.
    prompter->answers = {QMessageBox::NoButton};
    QTest::keyClick(frame->inputView()->codeEdit(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompter->messages, QStringList{QStringLiteral("確認|入力された値が保存されていません。保存しますか？")});
    EXPECT_FALSE(frame->inputView()->IsModified());
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Race\n"
                                                             "  1A2B3C4D (J)\n"
                                                             "    Speed [Ann] = 1234:57\n"
                                                             "    Lives [Bob] = 12345678 #PAR\n"
                                                             "Puzzle\n"
                                                             "  22222222\n"));
}
