// For the editor built with EndWhenShown.cpp: when QUILLET_BENCH_OPEN names a code file, the
// shown editor opens it as a GBA file and paints its tree before the program ends, so that
// the process's peak memory is the editor's with that file open.
#include "EndWhenShown.h"

#include "CodeTreeView.h"
#include "MainFrame.h"
#include "FileCommands.h"

#include <QApplication>
#include <QWindow>

#include <cstdlib>

void bench::afterFirstShown(QWindow&)
{
    const char* file = std::getenv("QUILLET_BENCH_OPEN");
    if (!file)
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = dynamic_cast<CMainFrame*>(widget)) {
            frame->fileCommands().openFileAs(file, *model::hardwareFromFileName("codes-gba.xml"));
            frame->treeView()->repaint();
        }
    }
}
