// What is open, read and written, without a window.
#include "ScriptedPrompter.h"
#include "Workspace.h"

#include "Action.h"
#include "CodeFileWriter.h"
#include "QtText.h"
#include "TestFiles.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

namespace fs = boost::filesystem;
using testing_support::codeFileOf;
using testing_support::readBytes;

namespace {

// Fixture rebuilt for each test: an empty temporary folder, a prompter that records messages and
// gives scripted answers, and a workspace that asks that prompter. Members start in declaration
// order, so `prompter` exists before `workspace` takes it.
struct WorkspaceTest : ::testing::Test {
    WorkspaceTest()
    {
        // Counts every treeChanged emission, so a test can check that one edit reaches listeners
        // exactly once.
        QObject::connect(&workspace, &Workspace::treeChanged,
                         [this](model::NotifyType, const model::NotifyArg&) { ++changes; });
    }

    void writeFile(const std::string& name, const std::string& outline)
    {
        testing_support::writeBytes(folder / name, codeFileOf(outline));
    }

    testing_support::TempDir folder;
    ScriptedPrompter prompter;
    Workspace workspace{prompter};
    int changes = 0;
};

} // namespace

// Opening a folder only lists the consoles; each is read by its own loadConsole call, and
// askToSaveChanges writes every modified console after one Yes.
TEST_F(WorkspaceTest, FolderConsolesAreReadOneAtATimeAndSavedTogether)
{
    writeFile("codes-fc.xml", "Race\n");
    writeFile("codes-sfc.xml", "Super\n");
    workspace.openFolder(folder.path());
    EXPECT_EQ(workspace.openMode(), OpenMode::FolderOpen);
    EXPECT_EQ(workspace.documentPath(1), folder / "codes-sfc.xml");
    EXPECT_FALSE(workspace.isLoaded(0));
    ASSERT_TRUE(workspace.loadConsole(0));
    ASSERT_TRUE(workspace.loadConsole(1));
    EXPECT_EQ(testing_support::outlineOf(*workspace.document(1).root), "Super\n");

    Document& fc = workspace.document(0);
    // Adds "Fly" at position 1 under the root, after "Race", so the saved outline becomes
    // "Race\nFly\n".
    fc.history.execute(std::make_unique<model::AddAction>(fc.root, 1, model::makeGame("Fly")));
    EXPECT_EQ(changes, 1);
    workspace.setModified(0, true);
    prompter.answers = {QMessageBox::Yes};
    EXPECT_TRUE(workspace.askToSaveChanges());
    // Each recorded prompt is the title and the text joined by "|".
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("ファイルの保存|現在のファイルは変更されています。保存しますか？")});
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Race\nFly\n"));
    EXPECT_FALSE(workspace.anyModified());

    // Console 2 has no file until createConsoleFile makes one; close then forgets every loaded
    // console.
    EXPECT_FALSE(workspace.consoleFileExists(2));
    EXPECT_TRUE(workspace.createConsoleFile(2));
    EXPECT_TRUE(workspace.consoleFileExists(2));
    workspace.close();
    EXPECT_EQ(workspace.openMode(), OpenMode::NothingOpen);
    EXPECT_FALSE(workspace.isLoaded(0));
}

TEST_F(WorkspaceTest, AFileThatCannotBeReadChangesNothing)
{
    writeFile("codes-fc.xml", "Race\n");
    workspace.openFolder(folder.path());
    ASSERT_TRUE(workspace.loadConsole(0));
    EXPECT_FALSE(workspace.openFile(folder / "missing.xml", 3));
    // An empty title comes before the "|" here, and the message names the missing path.
    EXPECT_EQ(prompter.messages.last(),
              QStringLiteral("|ファイル: %1 を開くことができません。（ファイルまたはフォルダがありません）")
                  .arg(pathText(folder / "missing.xml")));
    EXPECT_EQ(workspace.openMode(), OpenMode::FolderOpen);
    EXPECT_TRUE(workspace.isLoaded(0));

    // A file opened on its own switches the workspace from folder mode to file mode, at the index
    // it was given.
    ASSERT_TRUE(workspace.openFile(folder / "codes-fc.xml", 3));
    EXPECT_EQ(workspace.openMode(), OpenMode::FileOpen);
    EXPECT_TRUE(workspace.isLoaded(3));
    EXPECT_EQ(workspace.documentPath(3), folder / "codes-fc.xml");
}

// saveAll does not overwrite a file that changed on disk under an unmodified console. It reads the
// file back in, reports the console through documentReloaded, and asks nothing.
TEST_F(WorkspaceTest, AnUnchangedConsoleChangedOnDiskIsReloadedAndReported)
{
    writeFile("codes-fc.xml", "Race\n");
    workspace.openFolder(folder.path());
    ASSERT_TRUE(workspace.loadConsole(0));
    QList<int> reloaded;
    QObject::connect(&workspace, &Workspace::documentReloaded, [&](model::Hardware console) { reloaded << console; });
    writeFile("codes-fc.xml", "Theirs\n");
    EXPECT_TRUE(workspace.saveAll());
    EXPECT_EQ(reloaded, QList<int>{0});
    EXPECT_EQ(testing_support::outlineOf(*workspace.document(0).root), "Theirs\n");
    EXPECT_EQ(readBytes(folder / "codes-fc.xml"), codeFileOf("Theirs\n"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}
