#include "BackgroundSync.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace model {

void BackgroundSync::wrote(std::uint64_t total)
{
    if (total - handedOn_ < Step)
        return;
    handedOn_ = total;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) // the file may have been closed
            return;
        written_ = total;
    }
    if (thread_.joinable()) {
        wake_.notify_one();
        return;
    }
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the final sync does all the work, as it would for a small file.
    }
}

void BackgroundSync::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || written_ != synced_; });
        if (written_ == synced_) // stopping, with nothing left to sync
            return;
        const std::uint64_t syncing = written_;
        lock.unlock();
        const int error = ::fdatasync(fd_) == 0 ? 0 : errno;
        lock.lock();
        synced_ = syncing;
        if (error != 0) {
            error_ = error;
            return;
        }
    }
}

int BackgroundSync::stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    return error_;
}

} // namespace model
