// Code files that another program changes while the editor has them open.
#include "EditorFixture.h"

#include "CodeEdit.h"
#include "CodeFileWriter.h"
#include "CommandId.h"
#include "LockHolder.h"
#include "QtText.h"
#include "TreeText.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <functional>

using testing_support::codeFileOf;
using testing_support::readBytes;

namespace {

// The question about a file changed on both sides: on a save, or on activation.
QString changedQuestion(const boost::filesystem::path& file, bool canMerge = true, bool saving = true)
{
    return QStringLiteral("確認|%1 は他のプログラムによって変更されています。").arg(pathText(file))
           + (canMerge ? QStringLiteral("\n「まとめる」で両方の変更を残します。") : QString())
           + QStringLiteral("\n「読み込み直す」でディスク上の内容だけにします。")
           + (saving ? QStringLiteral("\n「上書き」でこちらの内容だけを保存します。") : QString());
}

} // namespace

class DiskChangesTest : public EditorTest {
protected:
    // The folder open with the first console changed by the user (a game "Mine"), and its
    // file then changed on disk (a game "Theirs").
    void changeBothSides()
    {
        writeCodeFile("codes-fc.xml", "Start\n");
        openFolder();
        prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Mine")}})};
        frame->runCommand(CmdAddGame);
        writeCodeFile("codes-fc.xml", "Theirs\n");
    }

    // A cheat shown in the pane with `edit` made to it and not applied, and its file then
    // changed on disk (a game "Theirs").
    void editAndChangeTheFile(const std::function<void()>& edit)
    {
        writeCodeFile("codes-fc.xml", RaceFile);
        openFolder();
        ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
        edit();
        writeCodeFile("codes-fc.xml", "Theirs\n");
        prompter->messages.clear();
    }

    void changeTheCode() { frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77")); }
    void typeIntoTheName() { QTest::keyClicks(frame->inputView()->nameEdit(), QStringLiteral("er")); }
};

// Both sides changed: merging (the default) keeps the other program's game and the
// user's; overwriting keeps the user's, reloading the other's; cancelling writes nothing.
TEST_F(DiskChangesTest, SaveOfAFileChangedOnBothSidesMergesByDefault)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool saved;
        std::string onDisk;
        std::string shown;
    };
    const Case cases[] = {
        {QMessageBox::Cancel, false, "Theirs\n", "Start\nMine\n"},
        {QMessageBox::Save, true, "Start\nMine\n", "Start\nMine\n"},
        {QMessageBox::No, true, "Theirs\n", "Theirs\n"},
        {QMessageBox::Yes, true, "Mine\nTheirs\n", "Mine\nTheirs\n"},
        {QMessageBox::NoButton, true, "Mine\nTheirs\n", "Mine\nTheirs\n"},
    };
    for (const Case& c : cases) {
        changeBothSides();
        prompter->answers = {c.answer};
        prompter->messages.clear();
        EXPECT_EQ(frame->fileCommands().save(), c.saved) << c.answer;
        EXPECT_EQ(prompter->messages, QStringList{changedQuestion(folder / "codes-fc.xml")}) << c.answer;
        EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf(c.onDisk)) << c.answer;
        EXPECT_EQ(outline(), c.shown) << c.answer;
        EXPECT_EQ(frame->workspace().isModified(0), !c.saved) << c.answer;
    }
    // The merge is one step back.
    frame->runCommand(CmdUndo);
    EXPECT_EQ(outline(), "Start\nMine\n");
}

TEST_F(DiskChangesTest, ConsolesTheUserDidNotChangeAreReloadedNotOverwritten)
{
    writeCodeFile("codes-fc.xml", "Start\n");
    writeCodeFile("codes-sfc.xml", "Super\n");
    openFolder();
    frame->runCommand(CmdConsoleFirst + 1);
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Mine")}})};
    frame->runCommand(CmdAddGame);
    writeCodeFile("codes-fc.xml", "Theirs\n");

    prompter->messages.clear();
    EXPECT_TRUE(frame->fileCommands().save());
    EXPECT_TRUE(prompter->messages.isEmpty());
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Theirs\n"));
    EXPECT_EQ(readBytes(folder / "codes-sfc.xml"), codeFileOf("Super\nMine\n"));
    frame->runCommand(CmdConsoleFirst);
    EXPECT_EQ(outline(), "Theirs\n");
}

TEST_F(DiskChangesTest, ActivationReloadsUnchangedConsolesAndAsksForChangedOnes)
{
    writeCodeFile("codes-fc.xml", "Start\n");
    openFolder();
    writeCodeFile("codes-fc.xml", "Theirs\n");
    prompter->messages.clear();
    frame->fileCommands().checkFilesOnDisk();
    EXPECT_TRUE(prompter->messages.isEmpty());
    EXPECT_EQ(outline(), "Theirs\n");

    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Mine")}})};
    frame->runCommand(CmdAddGame);
    writeCodeFile("codes-fc.xml", "Later\n");
    prompter->answers = {QMessageBox::Cancel};
    frame->fileCommands().checkFilesOnDisk();
    EXPECT_EQ(prompter->messages, QStringList{changedQuestion(folder / "codes-fc.xml", true, false)});
    EXPECT_EQ(outline(), "Theirs\nMine\n");
    frame->fileCommands().checkFilesOnDisk(); // kept: not asked again
    EXPECT_EQ(prompter->messages.size(), 1);

    changeBothSides();
    prompter->answers = {QMessageBox::No};
    frame->fileCommands().checkFilesOnDisk();
    EXPECT_EQ(outline(), "Theirs\n");
    EXPECT_FALSE(frame->workspace().isModified(0));
}

// The update button writes the file; a file changed on disk meanwhile is asked about, and
// reloading it drops the edit without asking about the pane's input again.
TEST_F(DiskChangesTest, UpdatingACheatOfAChangedFileOffersTheReload)
{
    editAndChangeTheFile([this] { changeTheCode(); });
    prompter->answers = {QMessageBox::Yes, QMessageBox::No};
    QTest::mouseClick(frame->inputView()->updateButton(), Qt::LeftButton);
    EXPECT_EQ(prompter->messages, (QStringList{QStringLiteral("確認|ファイルが更新されます。よろしいですか？"),
                                               changedQuestion(folder / "codes-fc.xml")}));
    EXPECT_EQ(outline(), "Theirs\n");
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Theirs\n"));
    EXPECT_FALSE(frame->inputView()->IsModified());
    EXPECT_FALSE(frame->workspace().isModified(0));
}

// A save that finds its file busy says so in a small dialog: a cancel stops the wait and
// writes nothing; a file that comes free closes the dialog and is written.
TEST_F(DiskChangesTest, ASaveWaitsForABusyFileInADialogThatCanStopIt)
{
    writeCodeFile("codes-fc.xml", "Start\n");
    openFolder();
    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Mine")}})};
    frame->runCommand(CmdAddGame);
    const boost::filesystem::path file = folder / "codes-fc.xml";
    {
        const testing_support::LockHolder other(file, 0, std::chrono::seconds(8));
        prompter->dialogs = {cancel()};
        prompter->messages.clear();
        prompter->dialogTitles.clear();
        EXPECT_FALSE(frame->fileCommands().save());
        EXPECT_EQ(prompter->dialogTitles, QStringList{QStringLiteral("Quillet")});
        EXPECT_EQ(prompter->messages,
                  QStringList{QStringLiteral("|他のプログラムがファイルを使用しているため、ロックできませんでした。\n")
                              + pathText(file)});
        EXPECT_EQ(readBytes(file), codeFileOf("Start\n"));
    }
    const testing_support::LockHolder other(file, 0, std::chrono::milliseconds(1500));
    QString shownText;
    prompter->dialogs = {[&shownText](QDialog& dialog) {
        shownText = dialog.findChild<QLabel*>()->text();
        dialog.exec(); // until the wait ends and closes it
    }};
    EXPECT_TRUE(frame->fileCommands().save());
    EXPECT_EQ(shownText,
              QStringLiteral("他のプログラムがファイルを使用しています。終わるのを待っています…\n") + pathText(file));
    EXPECT_EQ(readBytes(file), codeFileOf("Start\nMine\n"));
}

namespace {

const QString PendingQuestion = QStringLiteral("確認|入力された値が保存されていません。保存しますか？");

} // namespace

// Typed into the pane but not applied, then the file changes on disk: with the default
// answers (apply the input, which writes it, merging it with the change on disk, keeping
// the user's side where both changed) and a save, the typed text ends up in the file
// beside the other program's game.
TEST_F(DiskChangesTest, TypedInputSurvivesAChangeOnDiskWithTheDefaultAnswers)
{
    editAndChangeTheFile([this] { typeIntoTheName(); });
    prompter->answers = {QMessageBox::NoButton, QMessageBox::NoButton};
    prompter->dialogs = {typeAndAccept({})};
    frame->fileCommands().checkFilesOnDisk();
    EXPECT_TRUE(frame->fileCommands().save());
    EXPECT_EQ(prompter->messages, (QStringList{PendingQuestion, changedQuestion(folder / "codes-fc.xml")}));
    EXPECT_EQ(prompter->dialogTitles, QStringList{QStringLiteral("変更のまとめ")});
    EXPECT_FALSE(frame->inputView()->IsModified());
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Race\n"
                                                             "  1A2B3C4D (J)\n"
                                                             "    Speeder [Ann] = 1234:56\n"
                                                             "    Lives [Bob] = 12345678 #PAR\n"
                                                             "Theirs\n"));
}

// With changes of the user's own, the activation check's question merges both sides
// unless the user says otherwise; nothing is written.
TEST_F(DiskChangesTest, TheActivationQuestionMergesByDefault)
{
    changeBothSides();
    prompter->messages.clear();
    prompter->answers = {QMessageBox::NoButton};
    frame->fileCommands().checkFilesOnDisk();
    EXPECT_EQ(prompter->messages, QStringList{changedQuestion(folder / "codes-fc.xml", true, false)});
    EXPECT_EQ(outline(), "Mine\nTheirs\n");
    EXPECT_TRUE(frame->workspace().isModified(0));
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Theirs\n"));
    frame->fileCommands().checkFilesOnDisk(); // merged: nothing left to ask
    EXPECT_EQ(prompter->messages.size(), 1);
}

// One cheat changed differently on both sides: the merge shows it as one row, keeping the
// user's code unless the row is checked; the other program's new game comes either way.
TEST_F(DiskChangesTest, AConflictOnOneCheatIsOneRowAndEachChoiceGivesItsFile)
{
    struct Case {
        const char* name;
        bool accept;
        bool takeTheirs;
        std::string onDisk;
    };
    const std::string theirs = "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:99\n    Lives [Bob] = 12345678 #PAR\n"
                               "Puzzle\n  22222222\nNew\n";
    const std::string mine = "Race\n  1A2B3C4D (J)\n    Speed [Ann] = 1234:77\n    Lives [Bob] = 12345678 #PAR\n"
                             "Puzzle\n  22222222\nNew\n";
    const Case cases[] = {
        {"keep mine", true, false, mine},
        {"take theirs", true, true, theirs},
        {"cancel", false, false, theirs},
    };
    for (const Case& c : cases) {
        writeCodeFile("codes-fc.xml", RaceFile);
        openFolder();
        ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
        changeTheCode();
        prompter->answers = {QMessageBox::No}; // apply without writing
        QTest::mouseClick(frame->inputView()->updateButton(), Qt::LeftButton);
        writeCodeFile("codes-fc.xml", theirs);
        QStringList rows;
        prompter->answers = {QMessageBox::NoButton};
        prompter->dialogs = {[&](QDialog& dialog) {
            auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("conflicts"));
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                rows << QStringList{list->topLevelItem(row)->text(0), list->topLevelItem(row)->text(1),
                                    list->topLevelItem(row)->text(2)}
                            .join(QLatin1Char('|'));
            if (c.takeTheirs)
                list->topLevelItem(0)->setCheckState(0, Qt::Checked);
            c.accept ? dialog.accept() : dialog.reject();
        }};
        EXPECT_EQ(frame->fileCommands().save(), c.accept) << c.name;
        EXPECT_EQ(rows, QStringList{QStringLiteral("/Race/CRC:1A2B3C4D (J)/Speed [Ann]|Speed [Ann] = 1234:77|"
                                                   "Speed [Ann] = 1234:99")})
            << c.name;
        EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf(c.onDisk)) << c.name;
    }
}

// Whatever would replace the tree asks about the pane's input first; kept (Cancel), the
// input stays in the pane, bound to a node of the tree still shown, and nothing else is
// asked.
TEST_F(DiskChangesTest, PendingInputIsAskedAboutBeforeTheTreeIsReplaced)
{
    struct Trigger {
        const char* name;
        std::function<void(CMainFrame&)> run;
    };
    const Trigger triggers[] = {
        {"activation check", [](CMainFrame& frame) { frame.fileCommands().checkFilesOnDisk(); }},
        {"save", [](CMainFrame& frame) { frame.fileCommands().save(); }},
        {"console switch", [](CMainFrame& frame) { frame.runCommand(CmdConsoleFirst + 1); }},
        {"opening a folder",
         [this](CMainFrame& frame) { frame.fileCommands().openFromCommandLine(pathText(folder.path())); }},
        {"import", [](CMainFrame& frame) { frame.runCommand(CmdImportCodeFile); }},
        {"game database", [](CMainFrame& frame) { frame.runCommand(CmdAddDatabase); }},
    };
    for (const Trigger& trigger : triggers) {
        editAndChangeTheFile([this] { typeIntoTheName(); });
        prompter->answers = {QMessageBox::Cancel};
        trigger.run(*frame);
        EXPECT_EQ(prompter->messages, QStringList{PendingQuestion}) << trigger.name;
        EXPECT_TRUE(frame->inputView()->IsModified()) << trigger.name;
        EXPECT_EQ(frame->inputView()->node(), nodeAt({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"})) << trigger.name;
        frame->inputView()->Reload();
    }
}

// The activation check asks once about a change on disk, whatever the answer; a change
// made after that is asked about again. A cancelled update is a decision too.
TEST_F(DiskChangesTest, EachChangeOnDiskIsAskedAboutOnce)
{
    changeBothSides();
    prompter->messages.clear();
    prompter->answers = {QMessageBox::Cancel};
    frame->fileCommands().checkFilesOnDisk();
    frame->fileCommands().checkFilesOnDisk();
    EXPECT_EQ(prompter->messages.size(), 1);
    writeCodeFile("codes-fc.xml", "Theirs again\n");
    prompter->answers = {QMessageBox::Cancel};
    frame->fileCommands().checkFilesOnDisk();
    EXPECT_EQ(prompter->messages.size(), 2);

    editAndChangeTheFile([this] { changeTheCode(); });
    prompter->answers = {QMessageBox::Yes, QMessageBox::Cancel};
    QTest::mouseClick(frame->inputView()->updateButton(), Qt::LeftButton);
    frame->fileCommands().checkFilesOnDisk();
    EXPECT_EQ(prompter->messages, (QStringList{QStringLiteral("確認|ファイルが更新されます。よろしいですか？"),
                                               changedQuestion(folder / "codes-fc.xml")}));
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Theirs\n"));
}

// A reload keeps the open items and the selection where they still exist, and says so.
TEST_F(DiskChangesTest, AReloadKeepsTheUsersPlace)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"}));
    writeCodeFile("codes-fc.xml", "New\n" + RaceFile);
    frame->fileCommands().checkFilesOnDisk();
    EXPECT_EQ(outline(), "New\n" + RaceFile);
    const model::Node::Ptr lives = nodeAt({"Race", "CRC:1A2B3C4D (J)", "Lives [Bob]"});
    EXPECT_EQ(frame->inputView()->node(), lives);
    EXPECT_EQ(frame->treeModel()->nodeOf(frame->treeView()->currentIndex()), lives);
    EXPECT_TRUE(frame->treeView()->isExpanded(frame->treeModel()->itemOf(nodeAt({"Race"}).get())));
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              pathText(folder / "codes-fc.xml") + QStringLiteral(" を読み込み直しました。"));
}

// After expand all, a reload keeps everything open but the items closed since, new ones
// included.
TEST_F(DiskChangesTest, AReloadKeepsEverythingOpenButTheItemsClosedSince)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    frame->runCommand(CmdExpandAll);
    frame->treeView()->collapse(frame->treeModel()->itemOf(nodeAt({"Race"}).get()));
    writeCodeFile("codes-fc.xml", "New\n  33333333\n" + RaceFile);
    frame->fileCommands().checkFilesOnDisk();
    const auto isOpen = [this](const std::vector<std::string>& labels) {
        return frame->treeView()->isExpanded(frame->treeModel()->itemOf(nodeAt(labels).get()));
    };
    EXPECT_TRUE(frame->treeView()->allExpanded());
    EXPECT_TRUE(isOpen({"New"}));
    EXPECT_FALSE(isOpen({"Race"}));
    EXPECT_TRUE(isOpen({"Race", "CRC:1A2B3C4D (J)"}));
}
