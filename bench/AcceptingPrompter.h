/*
 * Answers for the user without showing any window: messages get an affirmative button, dialogs are
 * accepted unshown, beeps do nothing, and each file or folder chooser takes the next entry of
 * paths, first in first out.
 */
#pragma once

#include "Prompter.h"

#include <QDialog>

#include <deque>

// Accepts every dialog and question; answers file choices from a list.
class AcceptingPrompter : public Prompter {
public:
    QMessageBox::StandardButton message(QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons buttons, const QString&,
                                        QMessageBox::StandardButton) override
    {
        // Ok when the buttons offer it, otherwise Yes.
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    }
    QString chooseFolder(const QString&, const QString&) override { return next(); }
    QString chooseOpenFile(const QString&, const QString&) override { return next(); }
    // One queued entry can name several files, one per line.
    QStringList chooseOpenFiles(const FilesChoice&) override { return next().split(QLatin1Char('\n')); }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return next(); }
    int runDialog(QDialog& dialog) override
    {
        dialog.accept();
        return dialog.result();
    }
    void beep() override {}

    std::deque<QString> paths;

private:
    // An empty queue answers with an empty string.
    QString next()
    {
        const QString path = paths.empty() ? QString() : paths.front();
        if (!paths.empty())
            paths.pop_front();
        return path;
    }
};
