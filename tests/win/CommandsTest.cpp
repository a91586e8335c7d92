#include "EditorFixture.h"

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

namespace fs = boost::filesystem;
using testing_support::readBytes;

namespace {

std::string codeFileOf(const std::string& outline)
{
    return model::codeFileText(*testing_support::treeFromOutline(outline));
}

} // namespace

TEST_F(EditorTest, AddCodeNamesNewCheatsUniquely)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)"}));
    for (int i = 0; i < 3; ++i)
        frame->runCommand(CmdAddCode);
    EXPECT_EQ(outline(),
              "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 12345678 #PAR\n"
              "    新しいコード [User]\n    新しいコード1 [User]\n    新しいコード2 [User]\nPuzzle\n  22222222\n");
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("新しいコード2 [User]"));
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("新しいコード2"));
    EXPECT_TRUE(frame->inputView()->codeEdit()->isEnabled());
    EXPECT_TRUE(frame->workspace().isModified(0));
    EXPECT_TRUE(frame->action(CmdUndo)->isEnabled());
}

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
    ASSERT_TRUE(select({"Puzzle"}));
    frame->runCommand(CmdEdit);
    frame->runCommand(CmdEdit);
    EXPECT_EQ(prompter->messages, QStringList({QStringLiteral("|同じCRCがすでに存在しています。"),
                                               QStringLiteral("|同じゲームタイトルがすでに存在しています。")}));
    EXPECT_EQ(prompter->dialogTitles, QStringList({QStringLiteral("CRCを追加"), QStringLiteral("CRCを追加"),
                                                   QStringLiteral("ゲームの編集"), QStringLiteral("ゲームの編集")}));
    EXPECT_EQ(outline(), "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 12345678 #PAR\n"
                         "Puzzle II\n  22222222\n  33333333 (E)\n");
}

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
    prompter->dialogs = {typeAndAccept({}), typeAndAccept({{QStringLiteral("crc"), QStringLiteral("44444444")}})};
    frame->runCommand(CmdDuplicate);
    frame->runCommand(CmdDuplicate);
    EXPECT_EQ(testing_support::outlineOf(*nodeAt({"Puzzle"})), "Puzzle\n  22222222\n  44444444\n");
}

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
    EXPECT_EQ(outline(), testing_support::outlineOf(*testing_support::treeFromOutline(RaceFile)));
}

TEST_F(EditorTest, UndoWithPendingInputOnlyAsks)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Puzzle"}));
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Quiz")}})};
    frame->runCommand(CmdEdit);
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("zz"));

    prompter->answers = {QMessageBox::No};
    frame->runCommand(CmdUndo);
    EXPECT_EQ(nodeAt({"Quiz"})->title, "Quiz");
    EXPECT_FALSE(frame->inputView()->IsModified());
    frame->runCommand(CmdUndo);
    EXPECT_TRUE(nodeAt({"Puzzle"}));
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Puzzle"));
    frame->runCommand(CmdRedo);
    EXPECT_TRUE(nodeAt({"Quiz"}));
    EXPECT_FALSE(frame->action(CmdRedo)->isEnabled());
}

TEST_F(EditorTest, SearchStepsThroughMatchesAndWraps)
{
    writeCodeFile("codes-fc.xml", "Alpha ABC\n  1\n    abc one [x]\nBeta\n  2\n    No [x]\n    Last abc [x]\n");
    openFolder();
    frame->searchBox()->setText(QStringLiteral("aBc"));
    QTest::keyClick(frame->searchBox(), Qt::Key_Return);
    QStringList visited;
    visited << frame->treeView()->currentIndex().data().toString();
    for (int i = 0; i < 3; ++i) {
        frame->runCommand(CmdFindNext);
        visited << frame->treeView()->currentIndex().data().toString();
    }
    EXPECT_EQ(visited, QStringList({QStringLiteral("Alpha ABC"), QStringLiteral("abc one [x]"),
                                    QStringLiteral("Last abc [x]"), QStringLiteral("Alpha ABC")}));

    frame->searchBox()->setText(QStringLiteral("beta"));
    frame->runCommand(CmdFindNext);
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Beta"));
    frame->searchBox()->setText(QStringLiteral("nothing"));
    frame->runCommand(CmdFindNext);
    EXPECT_EQ(prompter->beeps, 1);
}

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
    EXPECT_EQ(prompter->proposedNames, QStringList{QStringLiteral("codes-sfc.xml")});
    EXPECT_EQ(readBytes(folder / "copy.xml"), codeFileOf("S\nT\n"));
    EXPECT_TRUE(frame->workspace().isModified(1));
    EXPECT_EQ(frame->windowTitle(), pathText(folder.path()) + QStringLiteral(" - Quillet"));

    frame->runCommand(CmdSave);
    EXPECT_FALSE(frame->workspace().isModified(1));
    EXPECT_EQ(readBytes(folder / "codes-sfc.xml"), codeFileOf("S\nT\n"));
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf(RaceFile));
    EXPECT_FALSE(frame->action(CmdSave)->isEnabled());
}

TEST_F(EditorTest, SwitchingToAMissingConsoleFileOffersToCreateIt)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    prompter->answers = {QMessageBox::No};
    frame->runCommand(CmdConsoleFirst + 2);
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral("確認|「PCエンジン/Turbo Grafx」コードファイルがありません。\n新しく作成しますか？"));
    EXPECT_EQ(frame->current(), 0);
    EXPECT_TRUE(frame->action(CmdConsoleFirst)->isChecked());
    EXPECT_FALSE(fs::exists(folder / "codes-pce.xml"));

    prompter->answers = {QMessageBox::Yes};
    frame->runCommand(CmdConsoleFirst + 2);
    EXPECT_EQ(frame->current(), 2);
    EXPECT_TRUE(frame->workspace().isLoaded(2));
    EXPECT_EQ(readBytes(folder / "codes-pce.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<database fmtver=\"1.0\"/>\r\n");
    EXPECT_EQ(frame->treeModel()->rowCount(), 0);
}

TEST_F(EditorTest, ImportShowsCountsAndLogAndMarksTheChanges)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    writeCodeFile("other.xml", "Race\n  1A2B3C4D\n    Speed [Ann] = 1234:57\nNew\n  99999999\n");
    openFolder();
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Z")}})};
    frame->runCommand(CmdAddGame);
    prompter->paths = {pathText(folder / "other.xml")};
    prompter->answers = {QMessageBox::Ok};
    frame->runCommand(CmdImportCodeFile);
    EXPECT_EQ(
        prompter->messages.at(0),
        QStringLiteral("インポートの確認|'%1'の内容を「ファミコン/Nintendo Entertainment System」にインポートします。")
            .arg(pathText(folder / "other.xml")));
    EXPECT_EQ(prompter->messages.at(1), QStringLiteral("インポート|1個の項目を追加、1個の項目を更新しました。"));
    EXPECT_EQ(prompter->details.at(1), QStringLiteral("/Race/CRC:1A2B3C4D (J)/Speed [Ann] Updated.\n/New Added.\n"));
    EXPECT_FALSE(frame->action(CmdUndo)->isEnabled());
    EXPECT_TRUE(frame->action(CmdConsoleFirst)->text().endsWith(QStringLiteral(" *")));
    EXPECT_EQ(outline(true), "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:57 +\n    Lives [Bob] = 12345678 #PAR\n"
                             "Puzzle\n  22222222\nZ\nNew +\n  99999999 +\n");
    frame->runCommand(CmdSave);
    EXPECT_FALSE(frame->action(CmdConsoleFirst)->text().endsWith(QStringLiteral(" *")));
}

// The details of a large import show its first 300 lines, each cut short, and a count of
// the rest, so that the message box opens at once.
TEST_F(EditorTest, ImportDetailsAreBounded)
{
    const std::string title(1000, 'T');
    std::string imported = title + "\n";
    for (int version = 0; version < 400; ++version)
        imported += "  " + std::to_string(10000000 + version) + "\n";
    writeCodeFile("other.xml", imported);
    writeCodeFile("codes-fc.xml", title + "\n");
    openFolder();
    prompter->paths = {pathText(folder / "other.xml")};
    prompter->answers = {QMessageBox::Ok};
    frame->runCommand(CmdImportCodeFile);
    ASSERT_EQ(prompter->details.size(), 2);
    const QStringList lines = prompter->details.at(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 301);
    EXPECT_EQ(lines.first(), QStringLiteral("/%1…/CRC:10000000 Added.").arg(QString(64, QLatin1Char('T'))));
    EXPECT_EQ(lines.last(), QStringLiteral("…ほか100行"));
}

TEST_F(EditorTest, ImportThatWouldPassTheCheatLimitChangesNothing)
{
    const std::string full = testing_support::versionOutline(model::MaxCheatsPerVersion);
    writeCodeFile("codes-fc.xml", full);
    writeCodeFile("more.xml", "H\n  2\nG\n  1\n    new [x]\n");
    openFolder();
    const std::string before = outline(true);
    prompter->paths = {pathText(folder / "more.xml")};
    prompter->answers = {QMessageBox::Ok};
    frame->runCommand(CmdImportCodeFile);
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("|コードの登録最大数を越えています。"));
    EXPECT_EQ(outline(true), before);
    EXPECT_FALSE(frame->workspace().isModified(0));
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
    prompter->paths = {pathText(folder / "game_database.xml"), pathText(folder / "broken.xml")};
    frame->runCommand(CmdAddDatabase);
    EXPECT_EQ(testing_support::outlineOf(*nodeAt({"Race"})),
              "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:56\n    Lives [Bob] = 12345678 #PAR\n  ABCDEF01\n");
    EXPECT_FALSE(frame->action(CmdUndo)->isEnabled());
    frame->runCommand(CmdAddDatabase);
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral("|XMLフォーマットが正しくありません。\nexpected ' or \"\nファイル: %1\n場所: 2行目")
                  .arg(pathText(folder / "broken.xml")));
    EXPECT_EQ(frame->workspace().gameDatabase().records.size(), 3u);
}

TEST_F(EditorTest, DroppedFilesOpenByExtension)
{
    writeCodeFile("CODES-FC.XML", RaceFile);
    testing_support::writeBytes(folder / "list.json", "{}");
    prompter->dialogs = {typeAndAccept({})};
    frame->openDropped(pathText(folder / "CODES-FC.XML"));
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FileOpen);
    EXPECT_EQ(frame->treeModel()->rowCount(), 2);

    frame->openDropped(pathText(folder / "list.json"));
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("|list.jsonを開くことはできません。"));
    EXPECT_EQ(prompter->icons.last(), QMessageBox::Warning);

    frame->openDropped(pathText(folder.path()));
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FolderOpen);
    frame->openDropped(QStringLiteral("/dev/null"));
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::FolderOpen);
}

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

TEST_F(EditorTest, ContextItemIsTheTargetWhileTheMenuIsOpen)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_TRUE(select({"Puzzle"}));
    frame->treeView()->expandAll();
    const QPoint at =
        frame->treeView()->visualRect(frame->treeModel()->indexOf(nodeAt({"Race", "CRC:1A2B3C4D (J)"}).get())).center();
    bool addCodeEnabled = false;
    QTimer::singleShot(0, frame.get(), [&] {
        addCodeEnabled = frame->action(CmdAddCode)->isEnabled();
        for (QAction* item : frame->treeContextMenu()->actions())
            if (item->data().toInt() == CmdAddCode)
                item->trigger();
        frame->treeContextMenu()->close();
    });
    QWidget* viewport = frame->treeView()->viewport();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    EXPECT_TRUE(addCodeEnabled);
    EXPECT_TRUE(nodeAt({"Race", "CRC:1A2B3C4D (J)", "新しいコード [User]"}));
    EXPECT_FALSE(frame->treeContextMenu()->actions().isEmpty());
    EXPECT_EQ(frame->treeContextMenu()->actions().front()->text(), QStringLiteral("ゲームの追加(&G)"));
}

TEST_F(EditorTest, ExpandCollapseAndViewToggles)
{
    writeCodeFile("codes-fc.xml", RaceFile + "Empty\n");
    openFolder();
    frame->show();
    frame->runCommand(CmdExpandAll);
    const CodeTreeModel& tree = *frame->treeModel();
    const QModelIndex race = tree.index(0, 0);
    const QModelIndex puzzle = tree.index(1, 0);
    EXPECT_TRUE(frame->treeView()->isExpanded(race));
    EXPECT_TRUE(frame->treeView()->isExpanded(tree.index(0, 0, race)));
    EXPECT_TRUE(frame->treeView()->isExpanded(puzzle));
    // What has nothing to show is left as it is: a version without cheats, a game without versions.
    EXPECT_FALSE(frame->treeView()->isExpanded(tree.index(0, 0, puzzle)));
    EXPECT_FALSE(frame->treeView()->isExpanded(tree.index(2, 0)));
    frame->runCommand(CmdCollapseAll);
    EXPECT_FALSE(frame->treeView()->isExpanded(race));

    frame->runCommand(CmdToggleToolBar);
    EXPECT_FALSE(frame->toolBar()->isVisible());
    EXPECT_FALSE(frame->action(CmdToggleToolBar)->isChecked());
    EXPECT_TRUE(frame->searchBox()->isVisible());
    EXPECT_TRUE(frame->menuBar()->isVisible());
    frame->runCommand(CmdToggleStatusBar);
    EXPECT_FALSE(frame->statusBar()->isVisible());
    frame->runCommand(CmdToggleToolBar);
    EXPECT_TRUE(frame->toolBar()->isVisible());
}

TEST_F(EditorTest, FolderImportReadsAllSevenFilesOrChangesNothing)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    fs::create_directories(folder / "theirs" / "cheats");
    const fs::path theirs = folder / "theirs" / "cheats";
    for (int console = 0; console < model::HardwareCount; ++console)
        model::writeCodeFile(theirs / model::HardwareCodeFileNames[console], *testing_support::treeFromOutline(""));
    model::writeCodeFile(theirs / "codes-fc.xml",
                         *testing_support::treeFromOutline("Race\n  1A2B3C4D\n    Speed [Ann] = 1\n"));
    model::writeCodeFile(theirs / "codes-gb.xml", *testing_support::treeFromOutline("Gb game\n  1\n"));
    openFolder();
    // The other consoles' files are missing: reading them fails before anything merges.
    prompter->paths = {pathText(folder / "theirs")};
    frame->runCommand(CmdImportCheatsFolder);
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral("|ファイル: %1 を開くことができません。（ファイルまたはフォルダがありません）")
                  .arg(pathText(folder / "codes-sfc.xml")));
    EXPECT_EQ(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"})->code, "1234:56");

    for (int console = 1; console < model::HardwareCount; ++console)
        writeCodeFile(model::HardwareCodeFileNames[console], "");
    prompter->paths = {pathText(folder / "theirs")};
    frame->runCommand(CmdImportCheatsFolder);
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("インポート|1個の項目を追加、1個の項目を更新しました。"));
    EXPECT_EQ(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"})->code, "1");
    EXPECT_EQ(testing_support::outlineOf(*frame->workspace().document(5).root), "Gb game\n  1\n");
    EXPECT_TRUE(frame->action(CmdConsoleFirst + 5)->text().endsWith(QStringLiteral(" *")));
    EXPECT_TRUE(frame->workspace().isLoaded(5));
}

TEST_F(EditorTest, FailedSaveIsReportedAndKeepsTheDocumentModified)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("New")}})};
    frame->runCommand(CmdAddGame);
    fs::remove(folder / "codes-fc.xml");
    fs::create_directory(folder / "codes-fc.xml");
    prompter->answers = {QMessageBox::Yes}; // overwrite what is now on disk
    EXPECT_FALSE(frame->save());
    EXPECT_EQ(
        prompter->messages.last(),
        QStringLiteral("|'%1'に書き込むことができません。（フォルダです）").arg(pathText(folder / "codes-fc.xml")));
    EXPECT_TRUE(frame->workspace().isModified(0));
    EXPECT_TRUE(frame->action(CmdSave)->isEnabled());
    EXPECT_TRUE(fs::is_directory(folder / "codes-fc.xml"));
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
    prompter->answers = {QMessageBox::Yes, QMessageBox::Ok};
    prompter->messages.clear();
    frame->runCommand(CmdImportCodeFile);
    EXPECT_EQ(prompter->messages.at(0), QStringLiteral("確認|入力された値が保存されていません。保存しますか？"));
    EXPECT_EQ(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"})->code, "1234:77");
    EXPECT_TRUE(nodeAt({"Fly"}));
    EXPECT_FALSE(frame->inputView()->IsModified());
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
    EXPECT_EQ(frame->inputView()->node(), nullptr);
    EXPECT_TRUE(prompter->messages.isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->treeView()->viewport()->grab().width() > 0; }));
    QApplication::processEvents();
    clickRow({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"});
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("Lives"));
}

// Closing an item above the selected one selects it, as a platform tree does, and the
// pane follows. With input in the pane the question comes first: キャンセル keeps the
// selection and leaves the item open. Collapse all does the same with the top item.
TEST_F(EditorTest, CollapsingAboveTheSelectionSelectsTheClosedItem)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    frame->runCommand(CmdExpandAll);
    const auto indexAt = [this](const std::vector<std::string>& labels) {
        return frame->treeModel()->indexOf(nodeAt(labels).get());
    };
    const QModelIndex race = indexAt({"Race"});
    const QModelIndex version = indexAt({"Race", "CRC:1A2B3C4D (J)"});
    const QModelIndex speed = indexAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"});
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->treeView()->collapse(version);
    EXPECT_EQ(frame->treeView()->currentIndex(), version);
    EXPECT_FALSE(frame->treeView()->isExpanded(version));
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QString());

    frame->treeView()->expand(version);
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    prompter->messages.clear();
    prompter->answers = {QMessageBox::Cancel};
    frame->treeView()->collapse(version);
    EXPECT_EQ(prompter->messages, QStringList{QStringLiteral("確認|入力された値が保存されていません。保存しますか？")});
    EXPECT_EQ(frame->treeView()->currentIndex(), speed);
    EXPECT_TRUE(frame->treeView()->isExpanded(version));

    prompter->answers = {QMessageBox::No};
    frame->runCommand(CmdCollapseAll);
    EXPECT_EQ(frame->treeView()->currentIndex(), race);
    EXPECT_FALSE(frame->treeView()->isExpanded(race));
}

// The console menu is one exclusive group; a switch refused after a click (No to creating
// the file, Cancel on the pending input) leaves the mark on the current console alone.
TEST_F(EditorTest, ConsoleMarkStaysOnTheCurrentConsoleAfterARefusedClick)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    QAction* pce = frame->action(CmdConsoleFirst + 2);
    ASSERT_TRUE(pce->actionGroup() && pce->actionGroup()->isExclusive());
    auto checked = [this] {
        QList<int> marked;
        for (int console = 0; console < model::HardwareCount; ++console)
            if (frame->action(CmdConsoleFirst + console)->isChecked())
                marked << console;
        return marked;
    };
    prompter->answers = {QMessageBox::No};
    pce->trigger();
    EXPECT_EQ(checked(), QList<int>{0});

    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    prompter->answers = {QMessageBox::Cancel};
    frame->action(CmdConsoleFirst + 1)->trigger();
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("確認|入力された値が保存されていません。保存しますか？"));
    EXPECT_EQ(checked(), QList<int>{0});
    EXPECT_EQ(frame->current(), 0);
}

// A left click selects the row and shows it in the pane, as the arrow keys do; with
// unapplied input both ask first, and a refusal keeps the row that was shown.
TEST_F(EditorTest, ClicksAndKeysShowTheRowAfterAskingAboutPendingInput)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->runCommand(CmdExpandAll);
    clickRow({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"});
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("Lives"));
    EXPECT_TRUE(frame->action(CmdDelete)->isEnabled());

    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    prompter->messages.clear();
    prompter->answers = {QMessageBox::Cancel};
    clickRow({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"});
    ASSERT_EQ(prompter->messages.size(), 1);
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("確認|入力された値が保存されていません。保存しますか？"));
    EXPECT_EQ(frame->inputView()->nameEdit()->text(), QStringLiteral("Lives"));
    const QModelIndex lives = frame->treeModel()->indexOf(nodeAt({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"}).get());
    EXPECT_EQ(frame->treeView()->currentIndex(), lives);
    EXPECT_TRUE(frame->treeView()->selectionModel()->isSelected(lives));

    // The keys ask the same, and a refusal leaves the shown row both current and selected.
    prompter->answers = {QMessageBox::Cancel};
    QTest::keyClick(frame->treeView(), Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(prompter->messages.size(), 2);
    EXPECT_EQ(frame->treeView()->currentIndex(), lives);
    EXPECT_EQ(frame->treeView()->selectionModel()->selectedIndexes(), QModelIndexList{lives});
}

// A right click opens the menu for the clicked row without selecting it (nor asking about
// unapplied input); on empty space the item commands are disabled.
TEST_F(EditorTest, RightClickActsOnTheClickedRowWithoutSelectingIt)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    const QModelIndex selected = frame->treeView()->currentIndex();
    const QModelIndex puzzle = frame->treeModel()->indexOf(nodeAt({"Puzzle"}).get());
    struct Click {
        QPoint at;
        std::map<int, bool> enabled;
    };
    const Click clicks[] = {
        {frame->treeView()->visualRect(puzzle).center(),
         {{CmdAddGame, true}, {CmdAddCrc, true}, {CmdEdit, true}, {CmdDelete, true}, {CmdAddCode, false}}},
        {QPoint(5, frame->treeView()->viewport()->height() - 5),
         {{CmdAddGame, true}, {CmdAddCrc, false}, {CmdDuplicate, false}, {CmdEdit, false}, {CmdDelete, false}}},
    };
    for (const Click& click : clicks) {
        std::map<int, bool> seen;
        QTimer::singleShot(0, frame.get(), [&] {
            for (QAction* action : frame->treeContextMenu()->actions())
                if (click.enabled.count(action->data().toInt()))
                    seen[action->data().toInt()] = action->isEnabled();
            frame->treeContextMenu()->close();
        });
        // What X11 sends for a right click: the press, the context menu request, the release.
        QWidget* viewport = frame->treeView()->viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, click.at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, click.at, viewport->mapToGlobal(click.at));
        QApplication::sendEvent(viewport, &request);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, click.at);
        EXPECT_EQ(seen, click.enabled) << click.at.x() << "," << click.at.y();
        EXPECT_EQ(frame->treeView()->currentIndex(), selected);
        EXPECT_TRUE(frame->treeView()->selectionModel()->isSelected(selected));
    }
    EXPECT_TRUE(prompter->messages.isEmpty());
    EXPECT_TRUE(frame->inputView()->IsModified());
}

// Save As opens in the folder of what is open and adds ".xml" to a name without an
// extension.
TEST_F(EditorTest, SaveAsProposesTheOpenFolderAndAddsTheExtension)
{
    writeCodeFile("codes-gb.xml", "G\n");
    openFolder();
    frame->runCommand(CmdConsoleFirst + 5);
    struct Case {
        std::string typed;
        std::string written;
    };
    for (const Case& c : {Case{"gbcopy", "gbcopy.xml"}, Case{"copy.txt", "copy.txt"}, Case{"v1.2/x", "v1.2/x.xml"}}) {
        boost::filesystem::create_directories((folder / c.typed).parent_path());
        prompter->paths = {pathText(folder / c.typed)};
        frame->runCommand(CmdSaveAs);
        EXPECT_EQ(readBytes(folder / c.written), codeFileOf("G\n")) << c.typed;
        EXPECT_FALSE(fs::exists(folder / c.typed) && c.typed != c.written) << c.typed;
    }
    EXPECT_EQ(prompter->proposedFolders, QStringList(3, pathText(folder.path())));
    EXPECT_EQ(prompter->proposedNames, QStringList(3, QStringLiteral("codes-gb.xml")));
}

// A source file of a folder import that cannot be read is reported in the reader's own
// words, with its path; a broken one as the loader reports it. Nothing is merged either way.
TEST_F(EditorTest, FolderImportReportsItsSourceErrors)
{
    const fs::path theirs = folder / "theirs";
    fs::create_directories(theirs);
    for (int console = 0; console < model::HardwareCount; ++console) {
        writeCodeFile(model::HardwareCodeFileNames[console], "");
        model::writeCodeFile(theirs / model::HardwareCodeFileNames[console],
                             *testing_support::treeFromOutline("New\n"));
    }
    openFolder();
    fs::remove(theirs / "codes-md.xml");
    prompter->paths = {pathText(theirs)};
    frame->runCommand(CmdImportCheatsFolder);
    EXPECT_EQ(prompter->messages.last(),
              QStringLiteral("|ファイルを開けません。（ファイルまたはフォルダがありません）\n")
                  + pathText(theirs / "codes-md.xml"));
    EXPECT_EQ(prompter->icons.last(), QMessageBox::Critical);

    testing_support::writeBytes(theirs / "codes-md.xml", "<database fmtver=\"1.0\"><game>");
    prompter->paths = {pathText(theirs)};
    frame->runCommand(CmdImportCheatsFolder);
    EXPECT_TRUE(prompter->messages.last().startsWith(QStringLiteral("|XMLフォーマットが正しくありません。")));
    EXPECT_EQ(outline(), "");
    EXPECT_FALSE(frame->workspace().isModified(0));
}

// Find next after the tree changed under the search starts again from the top instead
// of stepping to a match that is gone.
TEST_F(EditorTest, FindNextAfterTheTreeChangedSearchesAgain)
{
    writeCodeFile("codes-fc.xml", "Alpha\n  1\n    abc one [x]\n    abc two [x]\nBeta abc\n");
    openFolder();
    frame->searchBox()->setText(QStringLiteral("abc"));
    QTest::keyClick(frame->searchBox(), Qt::Key_Return);
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("abc one [x]"));
    prompter->answers = {QMessageBox::Yes};
    frame->runCommand(CmdDelete);
    ASSERT_FALSE(nodeAt({"Alpha", "CRC:1", "abc one [x]"}));
    frame->runCommand(CmdFindNext);
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("abc two [x]"));
    frame->runCommand(CmdFindNext);
    EXPECT_EQ(frame->treeView()->currentIndex().data().toString(), QStringLiteral("Beta abc"));
    EXPECT_EQ(prompter->beeps, 0);
}

// Ctrl+V in the tree: a game after a selected game, a cheat at the end of a selected
// version or after a selected cheat; another pairing does nothing; nothing copied (or
// the copy deleted) beeps.
TEST_F(EditorTest, PasteOfEachKind)
{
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
    key(Qt::Key_V);
    ASSERT_TRUE(select({"A", "CRC:1", "x [a]"}));
    key(Qt::Key_C);
    key(Qt::Key_V);
    ASSERT_TRUE(select({"A", "CRC:2"}));
    key(Qt::Key_V);
    ASSERT_TRUE(select({"B"}));
    key(Qt::Key_V); // a cheat onto a game: nothing
    EXPECT_EQ(outline(),
              "A\n  1\n    x [a]\n    x (1) [a]\n  2\n    x [a]\nB\nA (1)\n  00000000\n    x [a]\n  00000000\n");
    EXPECT_EQ(prompter->beeps, 1);

    ASSERT_TRUE(select({"A", "CRC:1", "x [a]"}));
    prompter->answers = {QMessageBox::Yes};
    frame->runCommand(CmdDelete);
    frame->currentDocument().history.clear(); // the deleted cheat is gone for good
    ASSERT_TRUE(select({"A", "CRC:2"}));
    key(Qt::Key_V);
    EXPECT_EQ(prompter->beeps, 2);
}
