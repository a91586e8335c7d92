#pragma once

#include "FileContent.h"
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
    // With the text's end mark, two huge pages: on small pages the buffer would cost a
    // thousand page faults before it is first full.
    static constexpr std::size_t DefaultCapacity = (4u << 20) - 1;

    // Whether stamp() is wanted: the file's bytes are then hashed as they are read.
    enum class Stamping { Off, On };

    // Opens and starts reading `path`; raises model::stream_error as readFileContent does.
    explicit FileWindow(const boost::filesystem::path& path, Stamping stamping = Stamping::Off,
                        std::size_t capacity = DefaultCapacity);
    // A window onto `path`, open as `file` (which must stay open meanwhile), that reads
    // ranges of it one after another in a buffer of `capacity` (see readRange). Without a
    // stamp.
    FileWindow(int file, const boost::filesystem::path& path, std::size_t capacity = DefaultCapacity);
    ~FileWindow();
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;

    // The text held now: the file's from where the last moveTo left it.
    std::string_view text() const { return {begin_, static_cast<std::size_t>(end_ - begin_)}; }
    // Drops the text before `position` (which lies in text()) and, when less than an
    // eighth of the buffer remains, reads on; returns the new text(). Pointers into the
    // old text are no longer valid.
    std::string_view moveTo(const char* position);
    // Starts reading `size` bytes from `from` on as if they were all of the file, in the
    // same buffer: a reader of many ranges pays for its memory once. Not with a stamp.
    void readRange(std::uint64_t from, std::uint64_t size);
    // Whether text() runs to the end of the file's text.
    bool holdsTheRest() const { return textEnded_ || unread_ == 0; }
    // Whether a zero byte ended the text before the end of the file (or range).
    bool endedEarly() const { return textEnded_; }
    // What readFileContent would have stamped: reads whatever of the file is still unread
    // (text() is no longer valid then). Only with Stamping::On.
    FileStamp stamp();

private:
    void allocate(std::size_t capacity);
    std::size_t read(char* to, std::size_t most);
    void fill();

    boost::filesystem::path path_;
    struct stat info_ {};
    FileDescriptor ownFile_;
    int file_;
    std::uint64_t offset_; // of the next byte to read
    std::uint64_t unread_;
    std::size_t capacity_ = 0;
    std::unique_ptr<char[], MemoryRelease> buffer_;
    char* begin_ = nullptr;
    char* end_ = nullptr;
    bool textEnded_ = false;
    struct Hashing;
    std::unique_ptr<Hashing> hashing_;
};

} // namespace model
