#pragma once

#include "PosixFile.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace model {

// A regular file read front to back through a buffer of bounded size, for a reader that
// never looks back before a point it names. The same memory is filled again and again, so
// a large file costs neither its size in memory nor the fresh pages that reading all of it
// at once would take. Like readFileContent's, the text ends at the file's first zero byte.
class FileWindow {
public:
    // Opens and starts reading `path`; raises model::stream_error as readFileContent does.
    explicit FileWindow(const boost::filesystem::path& path, std::size_t capacity = 4u << 20);

    // The text held now: the file's from where the last moveTo left it.
    std::string_view text() const { return {begin_, static_cast<std::size_t>(end_ - begin_)}; }
    // Drops the text before `position` (which lies in text()) and, when less than
    // `lookAhead` bytes remain, reads on; returns the new text(). Pointers into the old
    // text are no longer valid.
    std::string_view moveTo(const char* position);
    // Whether text() runs to the end of the file's text.
    bool holdsTheRest() const { return unread_ == 0; }

private:
    void fill();

    boost::filesystem::path path_;
    FileDescriptor file_;
    std::size_t capacity_;
    std::size_t lookAhead_;
    std::unique_ptr<char[]> buffer_;
    char* begin_;
    char* end_;
    std::uint64_t unread_ = 0;
};

} // namespace model
