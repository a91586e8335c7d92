// Linked into a Qt program built for the start bench: the program ends (without tearing
// anything down) as soon as its first window is shown, so that timing the whole process
// times its start. It hooks in when the application object is made, so the program's own
// main runs unchanged.
#include "EndWhenShown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <unistd.h>

namespace {

class EndWhenShown : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && !seen_) {
            // Once the window has handled this event it has painted itself.
            seen_ = true;
            QMetaObject::invokeMethod(
                window,
                [window] {
                    bench::afterFirstShown(*window);
                    ::_exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void installEndWhenShown()
{
    QCoreApplication::instance()->installEventFilter(new EndWhenShown);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installEndWhenShown)
