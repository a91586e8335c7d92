/*
 * A test double for the prompter. Each call records what was asked in public lists and answers by
 * popping the front of a matching queue, so tests must script answers in the order the editor
 * asks. message() is the common path: askWithCheckBox takes its check value and then delegates to
 * it. The file and folder choosers all draw from one shared path queue through nextPath(). When a
 * queue is empty, the call records a gtest failure and returns a refusal (Cancel, an empty path or
 * Rejected), so the test runs on.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

QMessageBox::StandardButton ScriptedPrompter::message(QMessageBox::Icon icon, const QString& caption,
                                                      const QString& text, QMessageBox::StandardButtons buttons,
                                                      const QString& detail, QMessageBox::StandardButton defaultButton)
{
    messages << caption + QLatin1Char('|') + text;
    icons << icon;
    details << detail;
    // An OK-only notice is still recorded, but it consumes no scripted answer, so tests need not
    // queue one for it.
    if (buttons == QMessageBox::Ok)
        return QMessageBox::Ok;
    if (answers.empty()) {
        ADD_FAILURE() << "unanswered question: " << text.toStdString();
        return QMessageBox::Cancel;
    }
    const QMessageBox::StandardButton answer = answers.front();
    answers.pop_front();
    if (answer != QMessageBox::NoButton)
        return answer;
    // What Enter presses: the default, or else (as QMessageBox picks) the first of these.
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    // For example, with Yes|No offered, no default button and a scripted NoButton, this returns
    // Yes.
    for (const auto first : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Save})
        if (buttons.testFlag(first))
            return first;
    // If none of these three is offered, NoButton itself comes back.
    return answer;
}

QMessageBox::StandardButton ScriptedPrompter::askWithCheckBox(const QString& caption, const QString& text,
                                                              const QString& checkText, bool& checked,
                                                              QMessageBox::StandardButtons buttons,
                                                              QMessageBox::StandardButton defaultButton)
{
    checkTexts << checkText;
    // With no scripted check, `checked` keeps the value the caller passed in.
    if (!checks.empty()) {
        checked = checks.front();
        checks.pop_front();
    }
    return message(QMessageBox::Question, caption, text, buttons, QString(), defaultButton);
}

QString ScriptedPrompter::chooseFolder(const QString&, const QString& startFolder)
{
    // The title is dropped; the start folder is recorded, and the answer comes from the same queue
    // as open-file choices.
    return chooseOpenFile(QString(), startFolder);
}

QString ScriptedPrompter::chooseOpenFile(const QString&, const QString& startFolder)
{
    startFolders << startFolder;
    return nextPath();
}

QStringList ScriptedPrompter::chooseOpenFiles(const FilesChoice& choice)
{
    startFolders << choice.startFolder;
    preselections << choice.preselected;
    dialogTitles << choice.title;
    // "a\nb\n" gives {"a", "b"}; because empty parts are skipped, an empty scripted path gives an
    // empty list.
    return nextPath().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString ScriptedPrompter::nextPath()
{
    if (paths.empty()) {
        ADD_FAILURE() << "no path scripted";
        return {};
    }
    const QString path = paths.front();
    paths.pop_front();
    return path;
}

QString ScriptedPrompter::chooseSaveFile(const QString& folder, const QString& proposedName, const QString&)
{
    proposedFolders << folder;
    proposedNames << proposedName;
    return nextPath();
}

int ScriptedPrompter::runDialog(QDialog& dialog)
{
    dialogTitles << dialog.windowTitle();
    if (dialogs.empty()) {
        ADD_FAILURE() << "no dialog answer scripted for " << dialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }
    // The title was recorded above even when no answer is scripted, and the value returned is
    // whatever result the scripted function left on the dialog.
    const auto answer = dialogs.front();
    dialogs.pop_front();
    answer(dialog);
    return dialog.result();
}
