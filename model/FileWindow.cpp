/*
 * Reads a file through a fixed buffer: moveTo discards consumed text and, once little is left,
 * moves the rest to the front and refills it.
 */
#include "FileWindow.h"

#include "FileContent.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace model {

FileWindow::FileWindow(const boost::filesystem::path& path, std::size_t capacity)
    : path_(path), capacity_(capacity), lookAhead_(capacity / 8), buffer_(new char[capacity + 1]),
      begin_(buffer_.get()), end_(buffer_.get())
{
    struct stat info {};
    file_ = openFileToRead(path, info);
    unread_ = static_cast<std::uint64_t>(info.st_size);
    fill();
}

std::string_view FileWindow::moveTo(const char* position)
{
    begin_ = const_cast<char*>(position);
    // With a 4 MiB capacity, lookAhead_ is 512 KiB, so a refill waits until less than that is left
    // and each memmove copies under 512 KiB.
    if (static_cast<std::size_t>(end_ - begin_) < lookAhead_ && unread_ > 0) {
        const std::size_t kept = static_cast<std::size_t>(end_ - begin_);
        std::memmove(buffer_.get(), begin_, kept);
        begin_ = buffer_.get();
        end_ = begin_ + kept;
        fill();
    }
    return text();
}

// Reads as much as fits after the text; a zero byte read ends the text there.
void FileWindow::fill()
{
    const std::size_t size = static_cast<std::size_t>(
        std::min<std::uint64_t>(unread_, capacity_ - static_cast<std::size_t>(end_ - buffer_.get())));
    readFileBytes(file_.get(), end_, size, path_);
    unread_ -= size;
    // Setting unread_ to 0 stops later fills, so nothing past the first zero byte ever enters the
    // text.
    if (char* zero = static_cast<char*>(std::memchr(end_, '\0', size))) {
        end_ = zero;
        unread_ = 0;
    } else {
        end_ += size;
    }
    *end_ = '\0';
}

} // namespace model
