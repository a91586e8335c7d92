// The least a Qt Widgets program does to show a window: a Japanese label, so that it loads
// the same fonts as the editor. The start bench times it beside the editor.
#include "EndWhenShown.h"

#include <QApplication>
#include <QLabel>

void bench::afterFirstShown(QWindow&) {}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("チートコード"));
    label.show();
    return QApplication::exec();
}
