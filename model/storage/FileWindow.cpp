#include "FileWindow.h"

#include "FileContent.h"

#include <xxhash.h>

#include <algorithm>
#include <cassert>
#include <new>
#include <cstring>

namespace model {

// The hash of every byte read, as hashBytes gives it for the whole file.
struct FileWindow::Hashing {
    Hashing() { XXH3_64bits_reset(state); }
    ~Hashing() { XXH3_freeState(state); }
    Hashing(const Hashing&) = delete;
    Hashing& operator=(const Hashing&) = delete;
    XXH3_state_t* state = XXH3_createState();
};

FileWindow::FileWindow(const boost::filesystem::path& path, Stamping stamping, std::size_t capacity)
    : path_(path), ownFile_(openFileToRead(path, info_)), file_(ownFile_.get()), offset_(0),
      unread_(static_cast<std::uint64_t>(info_.st_size))
{
    // No larger than all there is to read.
    allocate(static_cast<std::size_t>(std::min<std::uint64_t>(capacity, unread_)));
    if (stamping == Stamping::On) {
        hashing_ = std::make_unique<Hashing>();
        if (!hashing_->state)
            throw std::bad_alloc();
    }
    fill();
}

FileWindow::FileWindow(int file, const boost::filesystem::path& path, std::size_t capacity)
    : path_(path), file_(file), offset_(0), unread_(0)
{
    allocate(capacity);
    *end_ = '\0';
}

FileWindow::~FileWindow() = default;

void FileWindow::allocate(std::size_t capacity)
{
    capacity_ = capacity;
    buffer_ = allocateOnHugePages(capacity_ + 1); // with the text's end mark
    begin_ = end_ = buffer_.get();
}

std::string_view FileWindow::moveTo(const char* position)
{
    begin_ = const_cast<char*>(position);
    if (static_cast<std::size_t>(end_ - begin_) < capacity_ / 8 && !holdsTheRest()) {
        const std::size_t kept = static_cast<std::size_t>(end_ - begin_);
        std::memmove(buffer_.get(), begin_, kept);
        begin_ = buffer_.get();
        end_ = begin_ + kept;
        fill();
    }
    return text();
}

void FileWindow::readRange(std::uint64_t from, std::uint64_t size)
{
    assert(!hashing_);
    offset_ = from;
    unread_ = size;
    begin_ = end_ = buffer_.get();
    textEnded_ = false;
    fill();
}

FileStamp FileWindow::stamp()
{
    assert(hashing_);
    while (unread_ > 0)
        read(buffer_.get(), capacity_);
    begin_ = end_ = buffer_.get();
    return stampOf(info_, XXH3_64bits_digest(hashing_->state));
}

// Reads up to `most` bytes of what is unread into `to`; returns how many.
std::size_t FileWindow::read(char* to, std::size_t most)
{
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(unread_, most));
    readFileBytes(file_, to, size, offset_, path_);
    offset_ += size;
    if (hashing_)
        XXH3_64bits_update(hashing_->state, to, size);
    unread_ -= size;
    return size;
}

// Reads as much as fits after the text; a zero byte read ends the text there.
void FileWindow::fill()
{
    const std::size_t size = read(end_, capacity_ - static_cast<std::size_t>(end_ - buffer_.get()));
    if (char* zero = static_cast<char*>(std::memchr(end_, '\0', size))) {
        end_ = zero;
        textEnded_ = true;
    } else {
        end_ += size;
    }
    *end_ = '\0';
}

} // namespace model
