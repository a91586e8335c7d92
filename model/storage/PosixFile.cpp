/*
 * Owns file descriptors and turns read, write, pread and pwrite into calls that move a whole
 * buffer. transferAll repeats one step until every byte is done and retries after EINTR. The four
 * wrappers differ only in the step they give it.
 */
#include "PosixFile.h"

#include <cerrno>
#include <unistd.h>

namespace model {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // Self-move is skipped; otherwise this object's descriptor is closed first, then the other's
    // is taken over and the other is left at -1.
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool FileDescriptor::reset()
{
    if (fd_ < 0)
        return true;
    // The descriptor is forgotten before close, so it is never closed twice, even when close
    // reports an error.
    return ::close(release()) == 0;
}

namespace {

// Runs `step` (one read or write of what is left at `done`) until `size` bytes are done.
template <typename Step> bool transferAll(std::size_t size, Step step)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = step(done);
        if (count < 0 && errno == EINTR)
            continue;
        // A zero count (end of file, or nothing written) fails as well, so input shorter than size
        // cannot loop forever.
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

bool readAll(int fd, char* buffer, std::size_t size)
{
    return transferAll(size, [&](std::size_t done) { return ::read(fd, buffer + done, size - done); });
}

bool readAllAt(int fd, char* buffer, std::size_t size, long long offset)
{
    return transferAll(size, [&](std::size_t done) {
        // The offset advances with done, so a partial pread resumes right after the bytes already
        // read.
        return ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + static_cast<long long>(done)));
    });
}

bool writeAll(int fd, std::string_view bytes)
{
    return transferAll(bytes.size(),
                       [&](std::size_t done) { return ::write(fd, bytes.data() + done, bytes.size() - done); });
}

bool writeAllAt(int fd, std::string_view bytes, long long offset)
{
    return transferAll(bytes.size(), [&](std::size_t done) {
        return ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(offset + static_cast<long long>(done)));
    });
}

} // namespace model
