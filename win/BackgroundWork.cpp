/*
 * Runs one function on a worker thread while a nested event loop keeps the calling thread's events
 * moving. The shared `running` flag is what isBackgroundWorkRunning and deferWhileBusy read. An
 * exception in the work is caught on the worker and rethrown to the caller after join.
 */
#include "BackgroundWork.h"

#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>

#include <exception>
#include <thread>

namespace {

bool running = false;

} // namespace

void runInBackground(const std::function<void()>& work)
{
    // The previous value comes back on every exit, including a rethrow; a nested call leaves the
    // flag true until the outermost call ends.
    const QScopedValueRollback<bool> busy(running, true);
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, so that it also ends a loop that has not started yet.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

bool isBackgroundWorkRunning()
{
    return running;
}

bool deferWhileBusy(QObject& context, const std::function<void()>& retry)
{
    if (!running)
        return false;
    QTimer::singleShot(BusyRetryMs, &context, retry);
    return true;
}
