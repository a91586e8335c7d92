#pragma once

#include "Hardware.h"

#include <QString>

class QMainWindow;
class QSplitter;

// What the editor keeps between runs in Qt's per-user settings file: the window's
// geometry and bars, the splitter, the console last shown, and the folder each file
// dialog was last used in.
class RememberedState {
public:
    // The folder `dialog` last chose from, or empty.
    QString folder(const QString& dialog) const;
    // Remembers the folder of what `dialog` chose: a folder itself, or a file's folder.
    void rememberChoice(const QString& dialog, const QString& chosen);

    void saveWindow(const QMainWindow& window, const QSplitter& splitter, model::Hardware console);
    // False on a first start, when nothing was saved: the window keeps its own layout.
    bool restoreWindow(QMainWindow& window, QSplitter& splitter, model::Hardware& console) const;
};
