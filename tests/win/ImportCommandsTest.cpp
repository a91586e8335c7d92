// The editor's imports: a code file, a cheats folder and the game database, their counts,
// details and errors, and what they leave unchanged when they fail.
#include "EditorFixture.h"

#include "CodeFileWriter.h"
#include "ImportCommands.h"
#include "CodeEdit.h"
#include "CommandId.h"
#include "QtText.h"
#include "TreeText.h"
#include "Workspace.h"

#include <QMessageBox>

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

// The current file is RaceFile, whose Speed [Ann] cheat under version 1A2B3C4D holds 1234:56.
// other.xml gives that cheat 1234:57 and brings the new game New. That is one update and one
// addition: a new game counts once with its version. Game Z is added first so the document has
// undo history for the import to clear.
TEST_F(EditorTest, ImportShowsCountsAndLogAndMarksTheChanges)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    writeCodeFile("other.xml", "Race\n  1A2B3C4D\n    Speed [Ann] = 1234:57\nNew\n  99999999\n");
    openFolder();
    // The scripted add-game dialog types "Z" into its "title" field and accepts.
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Z")}})};
    frame->runCommand(CmdAddGame);
    prompter->paths = {pathText(folder / "other.xml")};
    // Ok answers the import confirmation, which is messages.at(0). The result box is the second
    // message.
    prompter->answers = {QMessageBox::Ok};
    frame->runCommand(CmdImportCodeFile);
    EXPECT_EQ(
        prompter->messages.at(0),
        QStringLiteral("インポートの確認|'%1'の内容を「ファミコン/Nintendo Entertainment System」にインポートします。")
            .arg(pathText(folder / "other.xml")));
    EXPECT_EQ(prompter->messages.at(1), QStringLiteral("インポート|1個の項目を追加、1個の項目を更新しました。"));
    // Each change is one line. It gives the node's path from the root, with the version written as
    // "CRC:" plus its stored title, and then what happened to it.
    EXPECT_EQ(prompter->details.at(1), QStringLiteral("/Race/CRC:1A2B3C4D (J)/Speed [Ann] Updated.\n/New Added.\n"));
    // The import leaves Undo disabled. The history that CmdAddGame made is gone.
    EXPECT_FALSE(frame->action(CmdUndo)->isEnabled());
    // A trailing " *" on the console's menu entry marks its document as modified.
    EXPECT_TRUE(frame->action(CmdConsoleFirst)->text().endsWith(QStringLiteral(" *")));
    // outline(true) marks with " +" the nodes the import touched: the updated cheat, the new game
    // and its version. Z, added by a command, has no mark.
    EXPECT_EQ(outline(true), "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:57 +\n    Lives [Bob] = 12345678 #PAR\n"
                             "Puzzle\n  22222222\nZ\nNew +\n  99999999 +\n");
    frame->runCommand(CmdSave);
    // Saving clears the modified mark.
    EXPECT_FALSE(frame->action(CmdConsoleFirst)->text().endsWith(QStringLiteral(" *")));
}

// The details of a large import show its first 300 lines, each cut short, and a count of
// the rest, so that the message box opens at once.
TEST_F(EditorTest, ImportDetailsAreBounded)
{
    const std::string title(1000, 'T');
    std::string imported = title + "\n";
    // The file holds 400 versions with distinct CRCs from 10000000 up, so 400 detail lines are
    // produced. 300 are shown, and one last line counts the other 100.
    for (int version = 0; version < 400; ++version)
        imported += "  " + std::to_string(10000000 + version) + "\n";
    writeCodeFile("other.xml", imported);
    // The current file already has this game, so every version is added under it. The first detail
    // line is therefore a version's path, not the game's.
    writeCodeFile("codes-fc.xml", title + "\n");
    openFolder();
    prompter->paths = {pathText(folder / "other.xml")};
    prompter->answers = {QMessageBox::Ok};
    frame->runCommand(CmdImportCodeFile);
    // There is one details entry for each message box: the confirmation and the result.
    ASSERT_EQ(prompter->details.size(), 2);
    const QStringList lines = prompter->details.at(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The 300 shown lines plus the "…ほか100行" line make 301.
    ASSERT_EQ(lines.size(), 301);
    EXPECT_EQ(lines.first(), QStringLiteral("/%1…/CRC:10000000 Added.").arg(QString(64, QLatin1Char('T'))));
    EXPECT_EQ(lines.last(), QStringLiteral("…ほか100行"));
}

TEST_F(EditorTest, ImportThatWouldPassTheCheatLimitChangesNothing)
{
    // The current file is built at model::MaxCheatsPerVersion. Importing more.xml, with its new
    // game H and a new cheat under G's version 1, is expected to be refused at the cheat limit.
    const std::string full = testing_support::versionOutline(model::MaxCheatsPerVersion);
    writeCodeFile("codes-fc.xml", full);
    writeCodeFile("more.xml", "H\n  2\nG\n  1\n    new [x]\n");
    openFolder();
    // The snapshot shows that a refused import leaves even game H out. Nothing of it is merged.
    const std::string before = outline(true);
    prompter->paths = {pathText(folder / "more.xml")};
    prompter->answers = {QMessageBox::Ok};
    frame->runCommand(CmdImportCodeFile);
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("|コードの登録最大数を越えています。"));
    EXPECT_EQ(outline(true), before);
    // The document is not marked modified either.
    EXPECT_FALSE(frame->workspace().isModified(0));
}

// A code file named for another console is asked about first; by default it stays out.
TEST_F(EditorTest, ImportingAnotherConsolesFileAsksFirst)
{
    writeCodeFile("codes-fc.xml", "Race\n  1\n");
    writeCodeFile("codes-gba.xml", "Fly\n  2\n");
    openFolder();
    prompter->paths = {pathText(folder / "codes-gba.xml")};
    // NoButton stands for a box closed without a choice. It counts as no: only the question is
    // shown and the tree stays as it was.
    prompter->answers = {QMessageBox::NoButton};
    frame->runCommand(CmdImportCodeFile);
    // The question names the file's console, taken from its codes-gba name, and the current
    // console.
    EXPECT_EQ(prompter->messages,
              QStringList{QStringLiteral(
                              "インポートの確認|%1 は「ゲームボーイアドバンス」のコードファイルです。"
                              "そのコードは「ファミコン/Nintendo Entertainment System」では正しくない場合があります。\n"
                              "それでもインポートしますか？")
                              .arg(pathText(folder / "codes-gba.xml"))});
    EXPECT_EQ(outline(), "Race\n  1\n");
    prompter->paths = {pathText(folder / "codes-gba.xml")};
    // The answers are Yes to the console question, Ok to the import confirmation, and Ok for the
    // result box.
    prompter->answers = {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok};
    frame->runCommand(CmdImportCodeFile);
    EXPECT_EQ(outline(), "Race\n  1\nFly\n  2\n");
}

TEST_F(EditorTest, DatabaseAddsVersionsAndClearsTheHistory)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    testing_support::writeBytes(folder / "game_database.xml",
                                "<database>\r\n<game system=\"FC\" title=\"Race\" CRC=\"ABCDEF01\"/>\r\n"
                                "<game system=\"FC\" title=\"Race\" CRC=\"1A2B3C4D\"/>\r\n<game system=\"MD\" "
                                "title=\"X\" CRC=\"1\"/>\r\n</database>\r\n");
    testing_support::writeBytes(folder / "broken.xml", "<database>\n<game CRC=1/>");
    openFolder();
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Z")}})};
    frame->runCommand(CmdAddGame);
    // There is history to lose: the user is asked first, and may say no.
    const QString question =
        QStringLiteral("インポート|データベースからのCRCの追加は元に戻せないため、何か追加されると、"
                       "このゲーム機の元に戻す履歴は空になります。\n続けますか？");
    prompter->paths = {pathText(folder / "game_database.xml")};
    // With Cancel, Undo stays enabled and no database record is held, so the file was not even
    // read.
    prompter->answers = {QMessageBox::Cancel};
    frame->runCommand(CmdAddDatabase);
    EXPECT_EQ(prompter->messages, QStringList{question});
    EXPECT_TRUE(frame->action(CmdUndo)->isEnabled());
    EXPECT_EQ(frame->workspace().gameDatabase().records.size(), 0u);

    prompter->messages.clear();
    prompter->paths = {pathText(folder / "game_database.xml"), pathText(folder / "broken.xml")};
    prompter->answers = {QMessageBox::NoButton};
    // The ticked box turns the question off for the rest of this run, as the last part of the test
    // shows.
    prompter->checks = {true}; // not again in this run
    frame->runCommand(CmdAddDatabase);
    EXPECT_EQ(prompter->messages.first(), question);
    EXPECT_EQ(prompter->checkTexts.last(), QStringLiteral("エディタを閉じるまで、この確認を表示しない(&D)"));
    EXPECT_EQ(testing_support::outlineOf(*nodeAt({"Race"})),
              "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 12345678 #PAR\n  ABCDEF01\n");
    // Adding from the database clears the console's undo history, as the question warned.
    EXPECT_FALSE(frame->action(CmdUndo)->isEnabled());
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral("インポート|データベースから1個のバージョン（うち新しいゲーム0個）を"
                             "追加しました。\nこの追加は元に戻せないため、元に戻す履歴は空になりました。"));
    frame->runCommand(CmdAddDatabase);
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral(
                  "|XMLフォーマットが正しくありません。\n引用符（' または \"）がありません\nファイル: %1\n場所: 2行目")
                  .arg(pathText(folder / "broken.xml")));
    // The three records of the first database stay after broken.xml fails to load.
    EXPECT_EQ(frame->workspace().gameDatabase().records.size(), 3u);

    // Turned off: new history goes without a question.
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Y")}})};
    // A new game makes new history, which would be lost to a database import.
    frame->runCommand(CmdAddGame);
    prompter->messages.clear();
    prompter->paths = {pathText(folder / "game_database.xml")};
    // No answers are queued and none is needed: the question stays off. Every FC CRC in the file
    // is already present, so only the "nothing new" message is shown.
    frame->runCommand(CmdAddDatabase);
    EXPECT_EQ(prompter->messages,
              QStringList{QStringLiteral("インポート|データベースに、まだないCRCはありませんでした。")});
}

TEST_F(EditorTest, FolderImportReadsAllSevenFilesOrChangesNothing)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    fs::create_directories(folder / "theirs" / "cheats");
    const fs::path theirs = folder / "theirs" / "cheats";
    // Every console's file in theirs/cheats is first written empty. Then the fc file gets an
    // updated Speed cheat and the gb file gets a new game.
    for (int console = 0; console < model::HardwareCount; ++console)
        model::writeCodeFile(theirs / model::HardwareCodeFileNames[console], *testing_support::treeFromOutline(""));
    model::writeCodeFile(theirs / "codes-fc.xml",
                         *testing_support::treeFromOutline("Race\n  1A2B3C4D\n    Speed [Ann] = 1\n"));
    model::writeCodeFile(theirs / "codes-gb.xml", *testing_support::treeFromOutline("Gb game\n  1\n"));
    openFolder();
    // The other consoles' files are missing: reading them fails before anything merges.
    prompter->paths = {pathText(folder / "theirs")};
    frame->runCommand(CmdImportCheatsFolder);
    // Before anything merges, the editor's own files for the consoles not yet loaded must be read.
    // Only codes-fc.xml exists here, so the first missing one (codes-sfc.xml) stops the import.
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral("|ファイル: %1 を開くことができません。（ファイルまたはフォルダがありません）")
                  .arg(pathText(folder / "codes-sfc.xml")));
    // The cheat keeps its old code, so nothing merged.
    EXPECT_EQ(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"})->code, "1234:56");

    // Every console but the first now gets an empty file of its own, so each one loads.
    for (int console = 1; console < model::HardwareCount; ++console)
        writeCodeFile(model::HardwareCodeFileNames[console], "");
    prompter->paths = {pathText(folder / "theirs")};
    frame->runCommand(CmdImportCheatsFolder);
    // The counts span consoles: one update (Speed, from 1234:56 to 1) in FC and one addition (Gb
    // game) in the console of codes-gb.xml.
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("インポート|1個の項目を追加、1個の項目を更新しました。"));
    EXPECT_EQ(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"})->code, "1");
    // Console 5 is the one whose file brought "Gb game". It is now loaded, changed and marked
    // modified, without being the current console.
    EXPECT_EQ(testing_support::outlineOf(*frame->workspace().document(5).root), "Gb game\n  1\n");
    EXPECT_TRUE(frame->action(CmdConsoleFirst + 5)->text().endsWith(QStringLiteral(" *")));
    EXPECT_TRUE(frame->workspace().isLoaded(5));
}

// An import changes the tree the pane's input belongs to: it asks about the input first.
TEST_F(EditorTest, AnImportAsksAboutUnappliedInputFirst)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    writeCodeFile("more.xml", "Fly\n  9\n");
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    prompter->paths = {pathText(folder / "more.xml")};
    // Yes answers the unapplied-input question and Ok answers the import confirmation.
    prompter->answers = {QMessageBox::Yes, QMessageBox::Ok};
    // Earlier messages are cleared so that at(0) is the first question this command asks.
    prompter->messages.clear();
    frame->runCommand(CmdImportCodeFile);
    EXPECT_EQ(prompter->messages.at(0), QStringLiteral("確認|入力された値が保存されていません。保存しますか？"));
    // The typed code was applied before the import ran, and the import still merged Fly.
    EXPECT_EQ(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"})->code, "1234:77");
    EXPECT_TRUE(nodeAt({"Fly"}));
    EXPECT_FALSE(frame->inputView()->IsModified());
}

// A source file of a folder import that cannot be read is reported in the reader's own
// words, with its path; a broken one as the loader reports it. Nothing is merged either way.
TEST_F(EditorTest, FolderImportReportsItsSourceErrors)
{
    const fs::path theirs = folder / "theirs";
    fs::create_directories(theirs);
    // Each console gets an empty file of its own and a source file holding one game, New.
    for (int console = 0; console < model::HardwareCount; ++console) {
        writeCodeFile(model::HardwareCodeFileNames[console], "");
        model::writeCodeFile(theirs / model::HardwareCodeFileNames[console],
                             *testing_support::treeFromOutline("New\n"));
    }
    openFolder();
    // One source disappears after the folder is open, so only the import's read of it can fail.
    fs::remove(theirs / "codes-md.xml");
    prompter->paths = {pathText(theirs)};
    frame->runCommand(CmdImportCheatsFolder);
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral("|ファイルを開けません。（ファイルまたはフォルダがありません）\n")
                  + pathText(theirs / "codes-md.xml"));
    EXPECT_EQ(prompter->icons.last(), QMessageBox::Critical);

    // The file now exists but its XML is cut short, so the loader's XML error is shown instead.
    testing_support::writeBytes(theirs / "codes-md.xml", "<database fmtver=\"1.0\"><game>");
    prompter->paths = {pathText(theirs)};
    frame->runCommand(CmdImportCheatsFolder);
    EXPECT_TRUE(prompter->messages.last().startsWith(QStringLiteral("|XMLフォーマットが正しくありません。")));
    // No console got New, including those whose sources were fine.
    EXPECT_EQ(outline(), "");
    EXPECT_FALSE(frame->workspace().isModified(0));
}

// The imports on the documents alone, without a window: they ask, report and answer
// whether the documents changed; the DAT files are remembered for each console.
TEST(ImportCommandsTest, ImportsIntoTheWorkspaceAndAnswerWhatChanged)
{
    testing_support::TempDir folder;
    model::writeCodeFile(folder / "codes-fc.xml", *testing_support::treeFromOutline("Race\n  1\n"));
    model::writeCodeFile(folder / "other.xml", *testing_support::treeFromOutline("Race\n  2\nJump\n  3\n"));
    ScriptedPrompter prompter;
    Workspace workspace(prompter);
    workspace.openFolder(folder.path());
    // ImportCommands works on a console that is already loaded, so console 0 is loaded by hand
    // here.
    ASSERT_TRUE(workspace.loadConsole(0));
    ImportCommands commands(workspace, prompter);

    // Cancel at the confirmation gives CommandOutcome::Unchanged and leaves the tree alone.
    prompter.answers = {QMessageBox::Cancel};
    EXPECT_EQ(commands.importCodeFile(0, pathText(folder / "other.xml")), CommandOutcome::Unchanged);
    EXPECT_EQ(testing_support::outlineOf(*workspace.document(0).root), "Race\n  1\n");
    // The answers are Ok to the confirmation and Ok for the result box.
    prompter.answers = {QMessageBox::Ok, QMessageBox::Ok};
    EXPECT_EQ(commands.importCodeFile(0, pathText(folder / "other.xml")), CommandOutcome::Changed);
    // Version 2 is added under the existing Race, and Jump comes in as a new game with its
    // version. That makes 2 additions and 0 updates.
    EXPECT_EQ(testing_support::outlineOf(*workspace.document(0).root), "Race\n  1\n  2\nJump\n  3\n");
    EXPECT_TRUE(
        prompter.messages.last().startsWith(QStringLiteral("インポート|2個の項目を追加、0個の項目を更新しました。")));
    // As in the window, the import leaves nothing to undo.
    EXPECT_FALSE(workspace.document(0).history.canUndo());

    // The only DAT file does not exist, so the RetroArch import fails with the reader's message
    // and changes nothing.
    const QStringList dats{pathText(folder / "missing.dat")};
    EXPECT_EQ(commands.importRetroArchCheats(0, {pathText(folder / "cht")}, dats), CommandOutcome::Unchanged);
    EXPECT_EQ(prompter.messages.last(),
              QStringLiteral("|ファイル: %1 を開くことができません。（ファイルまたはフォルダがありません）")
                  .arg(pathText(folder / "missing.dat")));
    // The DAT list is kept for console 0 even though the import failed. Console 1's list stays
    // empty.
    EXPECT_EQ(commands.datFiles(0), dats);
    EXPECT_TRUE(commands.datFiles(1).isEmpty());
}
