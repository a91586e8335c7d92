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
#include <QTest>

#include <chrono>

using testing_support::readBytes;

namespace {

std::string codeFileOf(const std::string& outline)
{
    return model::codeFileText(*testing_support::treeFromOutline(outline));
}

QString changedQuestion(const boost::filesystem::path& file)
{
    return QStringLiteral("確認|%1 は他のプログラムによって変更されています。\n上書きしますか？\n"
                          "「いいえ」を選ぶとディスク上の内容を読み込み直します。")
        .arg(pathText(file));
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
};

TEST_F(DiskChangesTest, SaveAsksBeforeOverwritingAChangedFile)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool saved;
        std::string onDisk;
        std::string shown;
    };
    const Case cases[] = {
        {QMessageBox::Cancel, false, "Theirs\n", "Start\nMine\n"},
        {QMessageBox::Yes, true, "Start\nMine\n", "Start\nMine\n"},
        {QMessageBox::No, true, "Theirs\n", "Theirs\n"},
    };
    for (const Case& c : cases) {
        changeBothSides();
        prompter->answers = {c.answer};
        prompter->messages.clear();
        EXPECT_EQ(frame->save(), c.saved) << c.answer;
        EXPECT_EQ(prompter->messages, QStringList{changedQuestion(folder / "codes-fc.xml")}) << c.answer;
        EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf(c.onDisk)) << c.answer;
        EXPECT_EQ(outline(), c.shown) << c.answer;
        EXPECT_EQ(frame->workspace().isModified(0), !c.saved) << c.answer;
    }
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
    EXPECT_TRUE(frame->save());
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
    frame->checkFilesOnDisk();
    EXPECT_TRUE(prompter->messages.isEmpty());
    EXPECT_EQ(outline(), "Theirs\n");

    prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Mine")}})};
    frame->runCommand(CmdAddGame);
    writeCodeFile("codes-fc.xml", "Later\n");
    prompter->answers = {QMessageBox::No};
    frame->checkFilesOnDisk();
    EXPECT_EQ(prompter->messages,
              QStringList{QStringLiteral("確認|%1 は他のプログラムによって変更されています。\n"
                                         "読み込み直しますか？（このファイルへの保存されていない変更は失われます）")
                              .arg(pathText(folder / "codes-fc.xml"))});
    EXPECT_EQ(outline(), "Theirs\nMine\n");
    frame->checkFilesOnDisk(); // kept: not asked again
    EXPECT_EQ(prompter->messages.size(), 1);

    changeBothSides();
    prompter->answers = {QMessageBox::Yes};
    frame->checkFilesOnDisk();
    EXPECT_EQ(outline(), "Theirs\n");
    EXPECT_FALSE(frame->workspace().isModified(0));
}

// The update button writes the file; a file changed on disk meanwhile is asked about, and
// reloading it drops the edit without asking about the pane's input again.
TEST_F(DiskChangesTest, UpdatingACheatOfAChangedFileOffersTheReload)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    ASSERT_TRUE(select({"Race", "CRC:1A2B3C4D (J)", "Speed [Ann]"}));
    writeCodeFile("codes-fc.xml", "Theirs\n");
    frame->inputView()->codeEdit()->setPlainText(QStringLiteral("1234:77"));
    prompter->messages.clear();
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
        EXPECT_FALSE(frame->save());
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
    EXPECT_TRUE(frame->save());
    EXPECT_EQ(shownText, QStringLiteral("他のプログラムがファイルを使用しています。終わるのを待っています…\n") + pathText(file));
    EXPECT_EQ(readBytes(file), codeFileOf("Start\nMine\n"));
}
