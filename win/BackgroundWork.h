#pragma once

#include <QThreadPool>

#include <functional>
#include <memory>

// Long work on a document (reading, finding duplicates, writing) runs on a worker thread
// while the window goes on painting and answering the window system. Input from the
// user waits until the work is done, so nothing the user does can change what the work
// reads or writes. An exception of the work passes on to the caller.
void runInBackground(const std::function<void()>& work);

// Whether such work is running. Timers, other instances and the window system can still
// reach the window meanwhile; what they ask for waits until the work is done.
bool isBackgroundWorkRunning();

// How long a request that arrives during background work waits before it is tried again.
constexpr int BusyRetryMs = 100;

// True when background work runs: `retry` is then called again a little later, while
// `context` lives.
bool deferWhileBusy(QObject& context, const std::function<void()>& retry);

// Drops a hold on something that may be large, such as a tree of millions of nodes, on
// a worker thread, so that freeing it does not stop the window.
template <typename T> void releaseInBackground(std::shared_ptr<T> held)
{
    if (held)
        QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}
