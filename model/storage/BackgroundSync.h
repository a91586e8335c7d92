#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace model {

// Syncs a file on a thread of its own while it is still being written, a few mebibytes
// behind the writer, so that the sync that makes the file durable at the end has little
// left to do. Starting the writing out early is not enough: a sync also flushes the disk's
// own cache, and on a virtual disk that flush costs about as much as the bytes did to
// write. Small files never start the thread.
class BackgroundSync {
public:
    explicit BackgroundSync(int fd) : fd_(fd) {}
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;
    ~BackgroundSync() { stop(); }

    // `total` bytes have been written to the file so far.
    void wrote(std::uint64_t total);
    // Ends the thread for good, once it has synced what it was handed; the file may be
    // closed after this. Returns the error of a sync that failed, 0 when none did: the
    // kernel reports a failure to one sync only, so the final sync would not see it again.
    int stop();

private:
    void run();

    static constexpr std::uint64_t Step = 4u << 20;
    const int fd_;
    std::uint64_t handedOn_ = 0; // the writer's own copy of written_, read without the lock
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t written_ = 0;
    std::uint64_t synced_ = 0;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_;
};

} // namespace model
