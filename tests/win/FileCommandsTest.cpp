// The file commands on their own, without a window: what they change in the workspace
// and what they tell the window to show again.
#include "CodeFileWriter.h"
#include "CodeInputView.h"
#include "FileCommands.h"
#include "FileDialogs.h"
#include "PendingInput.h"
#include "QtText.h"
#include "RememberedState.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "Workspace.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so each is made after those it is handed. The file is
// written in the constructor body, once all members exist but before any test opens the folder.
struct FileCommandsTest : ::testing::Test {
    FileCommandsTest()
    {
        model::writeCodeFile(folder / "codes-fc.xml", *testing_support::treeFromOutline("Race\n  1\n"));
    }

    testing_support::TempDir folder;
    ScriptedPrompter prompter;
    Workspace workspace{prompter};
    CCodeInputView pane;
    PendingInput pendingInput{pane, prompter};
    RememberedState remembered;
    FileDialogs dialogs{prompter, remembered};
    QWidget dialogParent;
    FileCommands commands{workspace, prompter, pendingInput, dialogs, remembered, dialogParent};
    // The spies are made after commands and record each emission with its arguments. opened
    // carries a path text and consoleShown a console index.
    QSignalSpy loaded{&commands, &FileCommands::consoleLoaded};
    QSignalSpy replaced{&commands, &FileCommands::documentReplaced};
    QSignalSpy opened{&commands, &FileCommands::opened};
    QSignalSpy shown{&commands, &FileCommands::consoleShown};
};

TEST_F(FileCommandsTest, OpeningAFolderTellsWhatToShow)
{
    ASSERT_TRUE(commands.openFolder(folder.path()));
    EXPECT_EQ(workspace.openMode(), OpenMode::FolderOpen);
    EXPECT_EQ(testing_support::outlineOf(*workspace.document(0).root), "Race\n  1\n");
    // One open emits each of the four signals exactly once.
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.front().front().toString(), pathText(folder.path()));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

TEST_F(FileCommandsTest, ARefusedSwitchShowsTheConsoleItStaysOn)
{
    ASSERT_TRUE(commands.openFolder(folder.path()));
    // Cleared so that only the switch's own emissions are counted.
    shown.clear();
    replaced.clear();
    prompter.answers = {QMessageBox::No}; // do not create the missing SFC file
    // The refusal keeps console 0. consoleShown is still sent, with 0, while documentReplaced is
    // not.
    commands.switchConsole(1);
    EXPECT_EQ(commands.current(), 0);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.front().front().toInt(), 0);
    EXPECT_EQ(replaced.count(), 0);

    prompter.answers = {QMessageBox::Yes};
    // Agreeing moves to console 1, sends consoleShown with 1 and replaces the document once.
    commands.switchConsole(1);
    EXPECT_EQ(commands.current(), 1);
    EXPECT_EQ(shown.back().front().toInt(), 1);
    EXPECT_EQ(replaced.count(), 1);
}

TEST_F(FileCommandsTest, ClosingEmptiesTheTitle)
{
    ASSERT_TRUE(commands.openFolder(folder.path()));
    opened.clear();
    ASSERT_TRUE(commands.closeAll());
    EXPECT_EQ(workspace.openMode(), OpenMode::NothingOpen);
    ASSERT_EQ(opened.count(), 1);
    // Closing reuses the opened signal with an empty path text.
    EXPECT_TRUE(opened.front().front().toString().isEmpty());
}

// The current console's cheats as RetroArch files in a chosen folder; a file that is
// there already is replaced only when the user says so (not by default).
TEST_F(FileCommandsTest, ExportWritesRetroArchFilesAndAsksBeforeReplacing)
{
    // Overwrites the fixture's file with one cheat whose author is empty.
    model::writeCodeFile(folder / "codes-fc.xml",
                         *testing_support::treeFromOutline("Race\n  1\n    Speed [] = 007F:06\n"));
    ASSERT_TRUE(commands.openFolder(folder.path()));
    testing_support::TempDir out;
    // A file of the same name already sits in the output folder.
    testing_support::writeBytes(out / "Race.cht", "mine");
    QSignalSpy status(&commands, &FileCommands::status);
    // The folder choice and the replace answer are each used up by one export, so both are set
    // again before the second.
    prompter.paths = {pathText(out.path())};
    // NoButton is not Yes, so the existing file is left as it was.
    prompter.answers = {QMessageBox::NoButton};
    commands.exportRetroArchCheats();
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("確認|1個のファイルがすでにあります。上書きしますか？"));
    EXPECT_EQ(testing_support::readBytes(out / "Race.cht"), "mine");
    prompter.paths = {pathText(out.path())};
    prompter.answers = {QMessageBox::Yes};
    commands.exportRetroArchCheats();
    // The written file gives the cheat count, then each cheat's title without the empty author,
    // its code and a false enable flag.
    EXPECT_EQ(testing_support::readBytes(out / "Race.cht"),
              "cheats = 1\n\ncheat0_desc = \"Speed\"\ncheat0_code = \"007F:06\"\ncheat0_enable = false\n");
    // The spy watched both exports, so the refused one emitted no status.
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.front().front().toString(),
              QStringLiteral("1個のRetroArchチートファイルを %1 に書き出しました。").arg(pathText(out.path())));
}

} // namespace
