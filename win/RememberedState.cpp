/*
 * Reads and writes the editor's remembered state through a fresh default QSettings on each call.
 * It uses fixed keys for the window and the recent list, and one key per dialog name for folders.
 */
#include "RememberedState.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>

namespace {

const QString GeometryKey = QStringLiteral("window/geometry");
const QString StateKey = QStringLiteral("window/state");
const QString SplitterKey = QStringLiteral("window/splitter");
const QString ConsoleKey = QStringLiteral("window/console");
const QString RecentKey = QStringLiteral("recent/paths");

QString folderKey(const QString& dialog)
{
    return QStringLiteral("folders/") + dialog;
}

} // namespace

QString RememberedState::folder(const QString& dialog) const
{
    return QSettings().value(folderKey(dialog)).toString();
}

void RememberedState::rememberChoice(const QString& dialog, const QString& chosen)
{
    const QFileInfo info(chosen);
    // A chosen folder is kept as it is, and a file gives its folder: /a/b.txt keeps /a.
    QSettings().setValue(folderKey(dialog), info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

QStringList RememberedState::recentPaths() const
{
    // Trimmed on reading too, so a longer stored list never yields more than RecentCount entries.
    return QSettings().value(RecentKey).toStringList().mid(0, RecentCount);
}

void RememberedState::rememberOpened(const QString& path)
{
    QStringList paths = recentPaths();
    // Moves path to the front without duplicates and drops the oldest entries past RecentCount:
    // reopening the third of eight entries makes it first, and the list stays at eight.
    paths.removeAll(path);
    paths.prepend(path);
    QSettings().setValue(RecentKey, paths.mid(0, RecentCount));
}

void RememberedState::forgetRecent(const QString& path)
{
    QStringList paths = recentPaths();
    paths.removeAll(path);
    QSettings().setValue(RecentKey, paths);
}

void RememberedState::saveWindow(const QMainWindow& window, const QSplitter& splitter, model::Hardware console)
{
    QSettings settings;
    settings.setValue(GeometryKey, window.saveGeometry());
    settings.setValue(StateKey, window.saveState());
    settings.setValue(SplitterKey, splitter.saveState());
    settings.setValue(ConsoleKey, console);
}

bool RememberedState::restoreWindow(QMainWindow& window, QSplitter& splitter, model::Hardware& console) const
{
    const QSettings settings;
    // The presence of the geometry marks a saved layout; a stored console out of range falls back
    // to 0.
    if (!settings.contains(GeometryKey))
        return false;
    window.restoreGeometry(settings.value(GeometryKey).toByteArray());
    window.restoreState(settings.value(StateKey).toByteArray());
    splitter.restoreState(settings.value(SplitterKey).toByteArray());
    const int saved = settings.value(ConsoleKey, 0).toInt();
    console = saved >= 0 && saved < model::HardwareCount ? saved : 0;
    return true;
}
