// Unsaved changes kept through a crash: the copy, and what a new window offers.
#include "EditorFixture.h"

#include "ChildProcess.h"

#include "CodeFileWriter.h"
#include "CommandId.h"
#include "QtText.h"
#include "StateFolder.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>

#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace fs = boost::filesystem;
using testing_support::codeFileOf;
using testing_support::readBytes;

namespace {

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

class RecoveryTest : public EditorTest {
protected:
    // The folder open with a game added and its copy written; then the window is gone
    // without being closed, as in a crash, and a new one stands in its place.
    void crashAfterAnEdit()
    {
        writeCodeFile("codes-fc.xml", "Start\n");
        openFolder();
        copy = addGameAndCrash("Mine");
    }

    // Adds a game to what is open and crashes; the path of the copy written.
    fs::path addGameAndCrash(const QString& title)
    {
        prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), title}})};
        frame->runCommand(CmdAddGame);
        frame->workspace().recovery().flush();
        const fs::path written = frame->workspace().recovery().copyPathFor(folder / "codes-fc.xml");
        frame.reset();
        auto scripted = std::make_unique<ScriptedPrompter>();
        prompter = scripted.get();
        frame = std::make_unique<CMainFrame>(std::move(scripted));
        return written;
    }

    QString question(bool changedOnDisk, const fs::path& of) const
    {
        return QStringLiteral("変更の復元|") + pathText(folder / "codes-fc.xml")
               + QStringLiteral(" には、前回保存されずに終了した変更が残っています。\n（コピーの日時: ")
               + QFileInfo(pathText(of)).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
               + QStringLiteral("）")
               + (changedOnDisk ? QStringLiteral("\nこのファイルはその後、他のプログラムによって変更されています。")
                                : QString())
               + QStringLiteral("\n復元しますか？\n「いいえ」で変更を破棄し、「キャンセル」で後で決めます。");
    }

    fs::path copy;
};

TEST_F(RecoveryTest, ACopyIsPrivateAndRestoresAsUnsavedChanges)
{
    crashAfterAnEdit();
    const fs::path recoveryFolder = copy.parent_path();
    EXPECT_EQ(recoveryFolder, fs::path(privateStateFolder(QStringLiteral("recovery")).toStdString()));
    EXPECT_EQ(modeOf(recoveryFolder), 0700u);
    EXPECT_EQ(modeOf(recoveryFolder.parent_path()), 0700u);
    EXPECT_EQ(modeOf(copy), 0600u);

    prompter->answers = {QMessageBox::NoButton}; // the default: restore
    openFolder();
    EXPECT_EQ(prompter->messages, QStringList{question(false, copy)});
    EXPECT_EQ(outline(), "Start\nMine\n");
    EXPECT_TRUE(frame->workspace().isModified(0));
    EXPECT_FALSE(frame->action(CmdUndo)->isEnabled());
    EXPECT_TRUE(frame->fileCommands().save());
    frame->workspace().recovery().flush();
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Start\nMine\n"));
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(RecoveryTest, DiscardedCopiesGoAndLaterOnesStay)
{
    crashAfterAnEdit();
    prompter->answers = {QMessageBox::Cancel};
    openFolder();
    EXPECT_EQ(outline(), "Start\n");
    frame->workspace().recovery().flush();
    EXPECT_TRUE(fs::exists(copy));

    writeCodeFile("codes-fc.xml", "Theirs\n");
    prompter->messages.clear();
    prompter->answers = {QMessageBox::No};
    const QString asked = question(true, copy); // before the copy goes
    openFolder();
    EXPECT_EQ(prompter->messages, QStringList{asked});
    frame->workspace().recovery().flush();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(outline(), "Theirs\n");
}

// Decide later keeps a copy: the next edits go to a copy of their own, and after a second
// crash both are offered, newest first; restoring one keeps the other.
TEST_F(RecoveryTest, ACopyKeptForLaterSurvivesANewEditAndASecondCrash)
{
    crashAfterAnEdit();
    const std::string firstBytes = readBytes(copy);
    prompter->answers = {QMessageBox::Cancel};
    openFolder();
    const fs::path second = addGameAndCrash("Later");
    EXPECT_NE(second, copy);
    EXPECT_EQ(readBytes(copy), firstBytes);

    prompter->answers = {QMessageBox::NoButton}; // the default: restore
    openFolder();
    EXPECT_EQ(prompter->messages, QStringList{question(false, second)});
    EXPECT_EQ(outline(), "Start\nLater\n");
    frame->workspace().recovery().flush();
    EXPECT_TRUE(fs::exists(copy));

    // The older one is still offered; declining the newer leads to it.
    ASSERT_TRUE(frame->fileCommands().save());
    frame->workspace().recovery().flush();
    EXPECT_FALSE(fs::exists(second));
    prompter->messages.clear();
    prompter->answers = {QMessageBox::Yes};
    openFolder();
    EXPECT_EQ(prompter->messages, QStringList{question(true, copy)});
    EXPECT_EQ(outline(), "Start\nMine\n");
}

// A copy that cannot be read is reported and kept.
TEST_F(RecoveryTest, AnUnreadableCopyIsReportedAndKept)
{
    crashAfterAnEdit();
    testing_support::writeBytes(copy, "not a copy");
    prompter->answers = {QMessageBox::Yes};
    openFolder();
    EXPECT_EQ(prompter->messages.last(), QStringLiteral("|復元用のコピー ") + pathText(copy)
                                             + QStringLiteral(" を読み込めません。コピーはそのまま残してあります。"));
    EXPECT_EQ(outline(), "Start\n");
    EXPECT_TRUE(fs::exists(copy));
}

// Only a private copy of the user's own is offered: one that others may open, or that
// belongs to someone else, was not written by us.
TEST_F(RecoveryTest, ACopyThatIsNotOursAndPrivateIsNotOffered)
{
    const std::function<void(const fs::path&)> spoilers[] = {
        [](const fs::path& copy) { ::chmod(copy.c_str(), 0644); },
        [](const fs::path& copy) { ::chown(copy.c_str(), 65534, 65534); },
    };
    for (const auto& spoil : spoilers) {
        crashAfterAnEdit();
        spoil(copy);
        prompter->messages.clear();
        prompter->answers = {QMessageBox::Yes};
        openFolder();
        EXPECT_TRUE(prompter->messages.isEmpty()) << prompter->messages.join('\n').toStdString();
        EXPECT_EQ(outline(), "Start\n");
        EXPECT_TRUE(fs::exists(copy));
        fs::remove(copy);
    }
}

// Dropping the changes drops the copy; a start without a path opens what has one.
TEST_F(RecoveryTest, CopiesGoWithTheChangesAndAStartOpensWhatHasOne)
{
    crashAfterAnEdit();
    prompter->answers = {QMessageBox::Yes};
    frame->fileCommands().openWhatHasRecoveryCopies();
    EXPECT_EQ(frame->workspace().folderPath(), folder.path());
    EXPECT_EQ(outline(), "Start\nMine\n");
    prompter->answers = {QMessageBox::No};
    EXPECT_TRUE(frame->fileCommands().closeAll());
    frame->workspace().recovery().flush();
    EXPECT_FALSE(fs::exists(copy));
}

// The editor's process killed after an edit: a new window restores the edit, which can
// be saved.
TEST_F(RecoveryTest, AnEditSurvivesAKilledProcess)
{
    writeCodeFile("codes-fc.xml", "Start\n");
    const int status = testing_support::runInChild([this] {
        openFolder();
        prompter->dialogs = {typeAndAccept({{QStringLiteral("title"), QStringLiteral("Mine")}})};
        frame->runCommand(CmdAddGame);
        QTest::qWait(RecoveryCopies::DelayMs + 500); // the copy is made on its own
        frame->workspace().recovery().flush();
        ::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(status, 128 + SIGKILL);
    prompter->answers = {QMessageBox::Yes};
    openFolder();
    EXPECT_EQ(outline(), "Start\nMine\n");
    EXPECT_TRUE(frame->fileCommands().save());
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Start\nMine\n"));
}
