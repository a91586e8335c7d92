/*
 * Runs each editor test on a real main window. The constructor clears QSettings and hands the
 * window a scripted prompter, which the window owns; the fixture keeps a raw pointer to it for
 * scripting answers. Tests write outline files into the temporary folder and open it through the
 * window's file commands. They then reach nodes by walking display labels down from the current
 * document's root, and compare the tree back as an outline. Dialog answers are functions that fill
 * named fields and press OK, or that reject.
 */
#include "EditorFixture.h"

#include "CodeFileWriter.h"
#include "QtText.h"
#include "TreeText.h"

#include <QComboBox>
#include <QSettings>
#include <QTest>

// Each test starts as on a first start: what an earlier test's window remembered (the
// console it showed last, say) would otherwise carry over within one run of the tests.
EditorTest::EditorTest()
{
    QSettings().clear();
    auto scripted = std::make_unique<ScriptedPrompter>();
    // The pointer is taken before the move and stays valid only while frame lives.
    prompter = scripted.get();
    frame = std::make_unique<CMainFrame>(std::move(scripted));
}

void EditorTest::writeCodeFile(const std::string& name, const std::string& outline)
{
    model::writeCodeFile(folder / name, *testing_support::treeFromOutline(outline));
}

void EditorTest::openFolder()
{
    ASSERT_TRUE(frame->fileCommands().openFolder(folder.path()));
}

void EditorTest::openRaceFileShown()
{
    writeCodeFile("codes-fc.xml", RaceFile);
    openFolder();
    frame->show();
    // Waits until the window is active, so the clicks and keys that follow reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
}

void EditorTest::clickRow(const std::vector<std::string>& labels)
{
    const QModelIndex row = frame->treeModel()->itemOf(nodeAt(labels).get());
    // Clicks the centre of the row's rectangle in the viewport, so the row must be on screen.
    QTest::mouseClick(frame->treeView()->viewport(), Qt::LeftButton, {}, frame->treeView()->visualRect(row).center());
}

model::Node::Ptr EditorTest::nodeAt(const std::vector<std::string>& labels)
{
    model::Node::Ptr node = frame->currentDocument().root;
    for (const std::string& label : labels) {
        // Once any step gives null, the rest stay null and the whole path yields null.
        node = node ? node->findByDisplayText(label) : nullptr;
    }
    return node;
}

bool EditorTest::select(const std::vector<std::string>& labels)
{
    const model::Node::Ptr node = nodeAt(labels);
    return node && frame->tree().selectNode(node.get());
}

std::function<void(QDialog&)> EditorTest::typeAndAccept(const std::map<QString, QString>& fields)
{
    return [fields](QDialog& dialog) {
        for (const auto& [name, text] : fields) {
            // Line edits are matched first, then combo boxes, whose text is the index to choose.
            // An unknown name fails the test, but the dialog is still accepted.
            if (auto* edit = dialog.findChild<QLineEdit*>(name))
                edit->setText(text);
            else if (auto* list = dialog.findChild<QComboBox*>(name))
                list->setCurrentIndex(text.toInt());
            else
                ADD_FAILURE() << "no field " << name.toStdString();
        }
        dialog.accept();
    };
}

std::function<void(QDialog&)> EditorTest::cancel()
{
    return [](QDialog& dialog) { dialog.reject(); };
}

std::string EditorTest::outline(bool withFlags)
{
    return testing_support::outlineOf(*frame->currentDocument().root, withFlags);
}
