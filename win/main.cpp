#include "MainFrame.h"
#include "Prompter.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillet.svg")));

    // A start that cannot reach the first instance runs on its own rather than vanish.
    SingleInstance instance(instanceFolder());
    if (!instance.isFirst() && instance.raiseFirst())
        return 0;
    // Meiryo where it exists; a Japanese-capable font elsewhere.
    QApplication::setFont(QFont(QStringList{QStringLiteral("Meiryo"), QStringLiteral("Meiryo UI"),
                                            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")},
                                9));
    CMainFrame frame;
    if (instance.isFirst())
        instance.listen([&frame] {
            frame.show();
            frame.raise();
            frame.activateWindow();
        });
    frame.show();
    QApplication::exec();
    return 0;
}
