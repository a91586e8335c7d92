/*
 * Each dialog opens through the prompter in the folder from startIn, and a non-empty pick is
 * stored under the dialog's key, so a later call with an empty near starts there. A cancelled
 * dialog returns empty and leaves the stored folder as it was.
 */
#include "FileDialogs.h"

#include "Prompter.h"
#include "RememberedState.h"

QString FileDialogs::chooseFolder(const QString& dialog, const QString& title, const QString& near)
{
    return remember(dialog, prompter_.chooseFolder(title, startIn(dialog, near)));
}

QString FileDialogs::chooseOpenFile(const QString& dialog, const QString& filter, const QString& near)
{
    return remember(dialog, prompter_.chooseOpenFile(filter, startIn(dialog, near)));
}

QStringList FileDialogs::chooseOpenFiles(const QString& dialog, FilesChoice choice, const QString& near)
{
    choice.startFolder = startIn(dialog, near);
    const QStringList chosen = prompter_.chooseOpenFiles(choice);
    // Of several files, only the first is remembered for the key.
    if (!chosen.isEmpty())
        remember(dialog, chosen.first());
    return chosen;
}

QString FileDialogs::startIn(const QString& dialog, const QString& near) const
{
    return near.isEmpty() ? remembered_.folder(dialog) : near;
}

QString FileDialogs::remember(const QString& dialog, const QString& chosen)
{
    if (!chosen.isEmpty())
        remembered_.rememberChoice(dialog, chosen);
    return chosen;
}
