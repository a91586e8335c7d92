#pragma once

#include "CodeInputView.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "FileCommands.h"
#include "MainFrame.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"
#include "TreeController.h"
#include "TestFiles.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A small code file as an outline: two games, one version with two cheats.
inline const std::string RaceFile = "Race\n"
                                    "  1A2B3C4D (J)\n"
                                    "    Speed [Ann] = 1234:56\n"
                                    "    Lives [Bob] = 12345678 #PAR\n"
                                    "Puzzle\n"
                                    "  22222222\n";

// A main window with a scripted prompter and a fresh folder of code files.
class EditorTest : public ::testing::Test {
protected:
    EditorTest();

    // Writes a code file from an outline (see TreeText.h) into the folder.
    void writeCodeFile(const std::string& name, const std::string& outline);
    void openFolder();
    // The race file opened and the window shown and active, for tests of clicks and keys.
    void openRaceFileShown();
    // Selects the node at this path of labels, e.g. {"Race", "CRC:1A2B3C4D", "Speed [Ann]"}.
    bool select(const std::vector<std::string>& labels);
    // Clicks the row of the node at this path, as the user would.
    void clickRow(const std::vector<std::string>& labels);
    model::Node::Ptr nodeAt(const std::vector<std::string>& labels);
    // A dialog answer that types into the named fields and presses OK.
    static std::function<void(QDialog&)> typeAndAccept(const std::map<QString, QString>& fields);
    static std::function<void(QDialog&)> cancel();
    std::string outline(bool withFlags = false);

    testing_support::TempDir folder;
    ScriptedPrompter* prompter;
    std::unique_ptr<CMainFrame> frame;
};
