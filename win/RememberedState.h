#pragma once

#include "Hardware.h"

#include <QString>
#include <QStringList>

class QMainWindow;
class QSplitter;

// What the editor keeps between runs in Qt's per-user settings file: the window's
// geometry and bars, the splitter, the console last shown, the folder each file dialog
// was last used in, and what was opened last.
class RememberedState {
public:
    // The folder `dialog` last chose from, or empty.
    QString folder(const QString& dialog) const;
    // Remembers the folder of what `dialog` chose: a folder itself, or a file's folder.
    void rememberChoice(const QString& dialog, const QString& chosen);

    // The folders and code files opened last, newest first, at most RecentCount.
    static constexpr int RecentCount = 8;
    QStringList recentPaths() const;
    void rememberOpened(const QString& path);
    void forgetRecent(const QString& path);

    void saveWindow(const QMainWindow& window, const QSplitter& splitter, model::Hardware console);
    // False on a first start, when nothing was saved: the window keeps its own layout.
    bool restoreWindow(QMainWindow& window, QSplitter& splitter, model::Hardware& console) const;
};
