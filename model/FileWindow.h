#pragma once

#include "FileStamp.h"
#include "PosixFile.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <sys/stat.h>

namespace model {

// A regular file read front to back through a buffer of bounded size, for a reader that
// never looks back before a point it names. The same memory is filled again and again, so
// a large file costs neither its size in memory nor the fresh pages that reading all of it
// at once would take. Like readFileContent's, the text ends at the file's first zero byte.
class FileWindow {
public:
    // Whether stamp() is wanted: the file's bytes are then hashed as they are read.
    enum class Stamping { Off, On };

    // Opens and starts reading `path`; raises model::stream_error as readFileContent does.
    explicit FileWindow(const boost::filesystem::path& path, Stamping stamping = Stamping::Off,
                        std::size_t capacity = 4u << 20);
    ~FileWindow();
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;

    // The text held now: the file's from where the last moveTo left it.
    std::string_view text() const { return {begin_, static_cast<std::size_t>(end_ - begin_)}; }
    // Drops the text before `position` (which lies in text()) and, when less than an
    // eighth of the buffer remains, reads on; returns the new text(). Pointers into the
    // old text are no longer valid.
    std::string_view moveTo(const char* position);
    // Whether text() runs to the end of the file's text.
    bool holdsTheRest() const { return textEnded_ || unread_ == 0; }
    // What readFileContent would have stamped: reads whatever of the file is still unread
    // (text() is no longer valid then). Only with Stamping::On.
    FileStamp stamp();

private:
    std::size_t read(char* to, std::size_t most);
    void fill();

    boost::filesystem::path path_;
    struct stat info_ {};
    FileDescriptor file_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    char* begin_;
    char* end_;
    std::uint64_t unread_ = 0;
    bool textEnded_ = false;
    struct Hashing;
    std::unique_ptr<Hashing> hashing_;
};

} // namespace model
