#pragma once

#include <QString>
#include <QStringList>

struct FilesChoice;
class Prompter;
class RememberedState;

// The file and folder dialogs of the commands. Each dialog, named by its key, starts in
// the folder it last chose from, also in a later run.
class FileDialogs {
public:
    FileDialogs(Prompter& prompter, RememberedState& remembered) : prompter_(prompter), remembered_(remembered) {}

    QString chooseFolder(const QString& dialog, const QString& title);
    QString chooseOpenFile(const QString& dialog, const QString& filter);
    // `choice` without its start folder, which comes from the dialog's key.
    QStringList chooseOpenFiles(const QString& dialog, FilesChoice choice);

private:
    QString remember(const QString& dialog, const QString& chosen);

    Prompter& prompter_;
    RememberedState& remembered_;
};
