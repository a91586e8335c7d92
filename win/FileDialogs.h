#pragma once

#include <QString>
#include <QStringList>

struct FilesChoice;
class Prompter;
class RememberedState;

// The file and folder dialogs of the commands. Each dialog, named by its key, starts in
// `near` (the folder of what it is about) when given, else in the folder it last chose
// from, also in a later run.
class FileDialogs {
public:
    FileDialogs(Prompter& prompter, RememberedState& remembered) : prompter_(prompter), remembered_(remembered) {}

    QString chooseFolder(const QString& dialog, const QString& title, const QString& near = {});
    QString chooseOpenFile(const QString& dialog, const QString& filter, const QString& near = {});
    // `choice` without its start folder, which comes from `near` or the dialog's key.
    QStringList chooseOpenFiles(const QString& dialog, FilesChoice choice, const QString& near = {});

private:
    QString startIn(const QString& dialog, const QString& near) const;
    QString remember(const QString& dialog, const QString& chosen);

    Prompter& prompter_;
    RememberedState& remembered_;
};
