#include "FileDialogs.h"

#include "Prompter.h"
#include "RememberedState.h"

QString FileDialogs::chooseFolder(const QString& dialog, const QString& title)
{
    return remember(dialog, prompter_.chooseFolder(title, remembered_.folder(dialog)));
}

QString FileDialogs::chooseOpenFile(const QString& dialog, const QString& filter)
{
    return remember(dialog, prompter_.chooseOpenFile(filter, remembered_.folder(dialog)));
}

QStringList FileDialogs::chooseOpenFiles(const QString& dialog, FilesChoice choice)
{
    choice.startFolder = remembered_.folder(dialog);
    const QStringList chosen = prompter_.chooseOpenFiles(choice);
    if (!chosen.isEmpty())
        remember(dialog, chosen.first());
    return chosen;
}

QString FileDialogs::remember(const QString& dialog, const QString& chosen)
{
    if (!chosen.isEmpty())
        remembered_.rememberChoice(dialog, chosen);
    return chosen;
}
