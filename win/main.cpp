#include "ApplicationStyle.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    applyApplicationStyle();

    // A start that cannot reach the first instance runs on its own rather than vanish.
    SingleInstance instance(instanceFolder());
    if (!instance.isFirst() && instance.raiseFirst())
        return 0;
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
