#pragma once

#include <cstddef>
#include <string_view>

namespace model {

// An open file descriptor, closed when the object goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    // Closes now; false when the close reported an error (a late write failure).
    bool reset();

private:
    int fd_ = -1;
};

// Reads exactly `size` bytes at `offset`; false on an error or an early end.
bool readAllAt(int fd, char* buffer, std::size_t size, long long offset);
// Reads exactly `size` bytes from the current position.
bool readAll(int fd, char* buffer, std::size_t size);
// Writes every byte, retrying short writes; false on an error.
bool writeAll(int fd, std::string_view bytes);
bool writeAllAt(int fd, std::string_view bytes, long long offset);

} // namespace model
