#pragma once

#include "Prompter.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>

// Answers from a script and records what was asked: each message as "caption|text",
// each dialog by its window title. A missing answer fails the test.
class ScriptedPrompter : public Prompter {
public:
    // A scripted NoButton presses the default button.
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons, const QString& details,
                                        QMessageBox::StandardButton defaultButton) override;
    // Asks as message() does; the check box takes the next of `checks` when there is one.
    QMessageBox::StandardButton askWithCheckBox(const QString& caption, const QString& text, const QString& checkText,
                                                bool& checked, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    QString chooseOpenFile(const QString& filter, const QString& startFolder) override;
    // One scripted path, or several separated by "\n"; records what was preselected.
    QStringList chooseOpenFiles(const FilesChoice& choice) override;
    QString chooseSaveFile(const QString& folder, const QString& proposedName, const QString& filter) override;
    int runDialog(QDialog& dialog) override;
    void beep() override { ++beeps; }

    // Queue answers, used in order.
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> paths;
    std::deque<bool> checks;
    std::deque<std::function<void(QDialog&)>> dialogs; // fills the dialog and accepts or rejects it

    QStringList messages;
    QStringList checkTexts; // of the check boxes shown
    QList<QMessageBox::Icon> icons;
    QStringList details;
    QStringList dialogTitles;
    QStringList proposedNames;
    QStringList proposedFolders;
    QStringList startFolders; // of the folder and open-file dialogs
    QList<QStringList> preselections;
    int beeps = 0;

private:
    QString nextPath();
};
