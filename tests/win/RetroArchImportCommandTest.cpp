// File › RetroArchチートをインポート: .cht files or a folder, then DAT files, merged into
// the current console's document like a code file import.
#include "EditorFixture.h"

#include "CommandId.h"
#include "QtText.h"
#include "RomChoiceDialog.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;
using testing_support::writeBytes;

namespace {

// A list row's columns, joined by "|".
QString rowText(const QTreeWidgetItem* row)
{
    // Empty columns still add their separator, so a row of "スキップ" with two blank columns reads
    // "スキップ||".
    QStringList columns;
    for (int column = 0; column < row->columnCount(); ++column)
        columns << row->text(column);
    return columns.join(QLatin1Char('|'));
}

// A folder of two .cht files, one that cannot be read, and a DAT naming one of the games.
class RetroArchImportTest : public EditorTest {
protected:
    // Each test starts with the folder below already open, so the current console is the one of
    // codes-fc.xml.
    RetroArchImportTest()
    {
        fs::create_directories(folder / "cht");
        // Of the three cheats, "Speed" and "Jump" have codes of the same form, while "Fly" carries
        // a Game Genie code for this console and is expected among the skipped.
        writeBytes(
            folder / "cht/Race (Japan) (Game Genie).cht",
            "cheats = 3\ncheat0_desc = \"Speed\"\ncheat0_code = \"1234:57\"\n"
            "cheat1_desc = \"Fly\"\ncheat1_code = \"APZLGI\"\ncheat2_desc = \"Jump\"\ncheat2_code = \"0300:01\"\n");
        // No DAT entry names this title, so its one cheat cannot be given a CRC.
        writeBytes(folder / "cht/Other (USA).cht", "cheat0_desc = \"Lost\"\ncheat0_code = \"0300:01\"\n");
        writeBytes(folder / "cht/Broken.cht", "cheat0_desc = \"Open\n\"\n");
        // The DAT's lower-case CRC appears upper-case in the outline and the details, as
        // "1A2B3C4D".
        writeBytes(folder / "nes.dat", "game ( name \"Race (Japan)\" rom ( crc 1a2b3c4d ) )\n");
        writeCodeFile("codes-fc.xml", RaceFile);
        openFolder();
    }

    QString path(const std::string& name) const { return pathText(folder / name); }
};

} // namespace

TEST_F(RetroArchImportTest, ImportsIntoTheCurrentDocumentWithTheSkippedCheatsInTheDetails)
{
    // The prompter hands out paths in order: the first answers the cheat file dialog, the second
    // the DAT dialog.
    prompter->paths = {path("cht"), path("nes.dat")};
    prompter->answers = {QMessageBox::Ok};
    frame->runCommand(CmdImportRetroArch);
    // The first message is the confirmation and the second is the summary, whose three skip
    // reasons add up to the 3 skipped cheats.
    ASSERT_EQ(prompter->messages.size(), 2);
    EXPECT_EQ(
        prompter->messages.at(0),
        QStringLiteral("インポートの確認|'%1'の内容を「ファミコン/Nintendo Entertainment System」にインポートします。")
            .arg(path("cht")));
    EXPECT_EQ(prompter->messages.at(1), QStringLiteral("インポート|2個の項目を追加、0個の項目を更新しました。\n"
                                                       "2個のチートをインポートし、3個をスキップしました。\n"
                                                       "コードがありません: 1個\n"
                                                       "この機種のゲームジーニーコード: 1個\n"
                                                       "DATにCRCがありません: 1個"));
    // Files go by their names in the narrow details box; a stray line drops that line.
    EXPECT_EQ(prompter->details.at(1),
              QStringLiteral("Broken.cht:2: warning: 「=」がありません\n"
                             "Broken.cht: コードがありません [Open]\n"
                             "Other (USA).cht: DATにCRCがありません [Lost]\n"
                             "Race (Japan) (Game Genie).cht: この機種のゲームジーニーコード [Fly]\n"
                             "/Race/CRC:1A2B3C4D (J)/Speed [] Added.\n"
                             "/Race/CRC:1A2B3C4D (J)/Jump [] Added.\n"));
    // The imported "Speed" with code 1234:57 is added beside the existing "Speed [Ann]" instead of
    // updating it, which matches "0個の項目を更新".
    EXPECT_EQ(outline(true), "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 12345678 #PAR\n"
                             "    Speed [] = 1234:57 +\n    Jump [] = 0300:01 +\n"
                             "Puzzle\n  22222222\n");
    EXPECT_EQ(prompter->dialogTitles,
              (QStringList{QStringLiteral("RetroArchのチートファイル(.cht)またはフォルダを選択"),
                           QStringLiteral("No-Intro DATファイルを選択")}));
    // The DAT dialog starts beside the cheat files; later beside the DATs chosen last.
    EXPECT_EQ(prompter->startFolders.last(), path("cht"));
    // After the import, the undo command stays disabled, while the console's menu text gains " *"
    // to mark the unsaved change.
    EXPECT_FALSE(frame->action(CmdUndo)->isEnabled());
    EXPECT_TRUE(frame->action(CmdConsoleFirst)->text().endsWith(QStringLiteral(" *")));

    // The DAT files chosen for this console are offered again.
    prompter->paths = {path("cht/Other (USA).cht"), QString()};
    frame->runCommand(CmdImportRetroArch);
    EXPECT_EQ(prompter->preselections.last(), QStringList{path("nes.dat")});
    EXPECT_EQ(prompter->startFolders.last(), QFileInfo(path("nes.dat")).absolutePath());
    EXPECT_EQ(prompter->messages.size(), 2);
}

TEST_F(RetroArchImportTest, CancellingOrABrokenDatChangesNothing)
{
    // The outline is taken before anything runs, so each failed or cancelled run can be checked
    // against it.
    const std::string before = outline(true);
    writeBytes(folder / "broken.dat", "game ( name \"Race (Japan)\"\n");
    // These five paths serve three runs: cht with a broken DAT, cht with a good DAT, and cht with
    // the DAT dialog cancelled.
    prompter->paths = {path("cht"), path("broken.dat"), path("cht"), path("nes.dat"), QString()};
    prompter->answers = {QMessageBox::Cancel};
    frame->runCommand(CmdImportRetroArch);
    frame->runCommand(CmdImportRetroArch);
    frame->runCommand(CmdImportRetroArch);
    ASSERT_EQ(prompter->messages.size(), 2);
    // The DAT read error has an empty part before "|", unlike the confirmation's "インポートの確認" title.
    EXPECT_TRUE(prompter->messages.at(0).startsWith(QStringLiteral("|")));
    EXPECT_TRUE(prompter->messages.at(0).contains(path("broken.dat")));
    EXPECT_TRUE(prompter->messages.at(1).startsWith(QStringLiteral("インポートの確認|")));
    // None of the three runs may touch the document or mark it modified.
    EXPECT_EQ(outline(true), before);
    EXPECT_FALSE(frame->workspace().isModified(0));
}

// Titles no rule gives one ROM are listed with the ROMs of their title; the user's choice,
// made by keyboard here, holds for sibling files, and a cancelled list imports nothing.
TEST_F(RetroArchImportTest, TheUserChoosesTheRomOfTitlesNoRuleDecides)
{
    fs::create_directories(folder / "choose");
    // "Race (World)" matches neither the Japan nor the USA entry of choose.dat, so no rule picks a
    // ROM for it, and the GameShark file shares the same title.
    writeBytes(folder / "choose/Race (World).cht", "cheat0_desc = \"Fast\"\ncheat0_code = \"0400:01\"\n");
    writeBytes(folder / "choose/Race (World) (GameShark).cht", "cheat0_desc = \"Slow\"\ncheat0_code = \"0401:02\"\n");
    writeBytes(folder / "choose/Other (World).cht", "cheat0_desc = \"Lost\"\ncheat0_code = \"0300:01\"\n");
    writeBytes(folder / "choose.dat", "game ( name \"Race (Japan)\" rom ( crc 1a2b3c4d ) )\n"
                                      "game ( name \"Race (USA)\" rom ( crc 33333333 ) )\n");
    const std::string before = outline(true);
    QStringList titles;
    QStringList roms;
    // The paths serve two runs; the first ROM choice is rejected and the second is accepted.
    prompter->paths = {path("choose"), path("choose.dat"), path("choose"), path("choose.dat")};
    prompter->dialogs = {[](QDialog& dialog) { dialog.reject(); },
                         [&](QDialog& dialog) {
                             auto& choice = dynamic_cast<CRomChoiceDialog&>(dialog);
                             for (int row = 0; row < choice.titleList()->topLevelItemCount(); ++row)
                                 titles << rowText(choice.titleList()->topLevelItem(row));
                             for (int row = 0; row < choice.romList()->topLevelItemCount(); ++row)
                                 roms << rowText(choice.romList()->topLevelItem(row));
                             // Two Down presses move from the first row, "スキップ", past "Race
                             // (Japan)" to "Race (USA)". The title row re-read afterwards shows
                             // that choice.
                             QTest::keyClick(choice.romList(), Qt::Key_Down);
                             QTest::keyClick(choice.romList(), Qt::Key_Down);
                             titles << rowText(choice.titleList()->topLevelItem(0));
                             dialog.accept();
                         }};
    prompter->answers = {QMessageBox::Ok};
    frame->runCommand(CmdImportRetroArch);
    EXPECT_EQ(outline(true), before);
    frame->runCommand(CmdImportRetroArch);
    // The third title recorded, after the two file dialogs of the first run, is the ROM choice's.
    EXPECT_EQ(prompter->dialogTitles.mid(2, 1), QStringList{QStringLiteral("ROMの選択")});
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Race (World)|2|スキップ"), QStringLiteral("Race (World)|2|Race (USA)")}));
    EXPECT_EQ(roms, (QStringList{QStringLiteral("スキップ||"), QStringLiteral("Race (Japan)|1A2B3C4D|"),
                                 QStringLiteral("Race (USA)|33333333|")}));
    // The choice for "Race (World)" also covers the GameShark sibling, so both cheats go to a new
    // game under CRC 33333333.
    EXPECT_EQ(outline(true), before + "Race (USA) +\n  33333333 +\n    Slow [] = 0401:02 +\n    Fast [] = 0400:01 +\n");
    // The one skip is "Other (World)", which has no entry in the DAT.
    EXPECT_TRUE(prompter->messages.last().endsWith(QStringLiteral("2個のチートをインポートし、1個をスキップしました。\n"
                                                                  "DATにCRCがありません: 1個")));
}

TEST_F(RetroArchImportTest, TheCommandFollowsTheTwoImportsInTheFileMenu)
{
    QStringList texts;
    // The first menu of the menu bar is the one searched.
    for (QAction* action : frame->menuBar()->actions().first()->menu()->actions())
        texts << action->text();
    const int at = static_cast<int>(texts.indexOf(QStringLiteral("Cheatsフォルダをインポート(&F)...")));
    // Requiring an index above 0 keeps at - 1 a valid index for the check that follows.
    ASSERT_GT(at, 0);
    EXPECT_EQ(texts.at(at - 1), QStringLiteral("コードファイルをインポート(&I)..."));
    EXPECT_EQ(texts.at(at + 1), QStringLiteral("RetroArchチートをインポート(&R)..."));
    EXPECT_TRUE(frame->action(CmdImportRetroArch)->isEnabled());
}
