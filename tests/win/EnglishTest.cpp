// The editor in English: the catalogue is loaded before the window is made, as the
// program does for a user whose language is not Japanese.
#include "CodeInputView.h"
#include "CommandId.h"
#include "EnglishTexts.h"
#include "MainFrame.h"
#include "FileCommands.h"
#include "QtText.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "Translation.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct EnglishEditorTest : testing::Test {
    EnglishEditorTest()
    {
        auto scripted = std::make_unique<ScriptedPrompter>();
        // The pointer is taken before the move, because the frame then owns the prompter.
        prompter = scripted.get();
        frame = std::make_unique<CMainFrame>(std::move(scripted));
    }
    testing_support::EnglishTexts english; // before the window, which takes its texts when made
    ScriptedPrompter* prompter;
    std::unique_ptr<CMainFrame> frame;
};

// Collects the texts of the menu bar's top-level actions in order, with their & mnemonic marks
// kept.
QStringList menuTitles(const CMainFrame& frame)
{
    QStringList titles;
    for (const QAction* menu : frame.menuBar()->actions())
        titles << menu->text();
    return titles;
}

} // namespace

TEST_F(EnglishEditorTest, MenusPaneAndMessagesAreEnglish)
{
    // Stops here if the catalogue did not load, rather than failing on every text below.
    ASSERT_TRUE(english.loaded);
    EXPECT_EQ(menuTitles(*frame), (QStringList{"&File", "&Edit", "&Console", "&View", "&Help"}));
    // An action's text carries its shortcut after a tab.
    EXPECT_EQ(frame->action(CmdSave)->text(), QStringLiteral("&Save\tCtrl+S"));
    EXPECT_EQ(frame->action(CmdSave)->statusTip(), QStringLiteral("Save the files being edited over themselves"));
    EXPECT_EQ(frame->action(CmdSave)->toolTip(), QStringLiteral("Save"));
    EXPECT_EQ(frame->consoleButton()->text(), QStringLiteral("Nintendo Entertainment System (Famicom)"));
    EXPECT_EQ(frame->inputView()->updateButton()->text(), QStringLiteral("Update"));
    QStringList labels;
    for (const QLabel* label : frame->inputView()->findChildren<QLabel*>())
        labels << label->text();
    // Every label in the pane is searched, so the check does not depend on layout order. On
    // failure the labels are printed, joined by bars.
    EXPECT_TRUE(labels.contains(QStringLiteral("Author:"))) << labels.join('|').toStdString();

    testing_support::TempDir folder;
    // An empty folder still opens, with exactly one message for the missing file. The part before
    // the bar is empty, as for untitled messages in the other tests.
    ASSERT_TRUE(frame->fileCommands().openFolder(folder.path()));
    EXPECT_EQ(prompter->messages, QStringList{QStringLiteral("|Cannot open the file %1. (No such file or folder)")
                                                  .arg(pathText(folder / "codes-fc.xml"))});
}
