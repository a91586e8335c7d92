#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <string_view>

namespace model {

extern const char* const CannotWriteMessage;

// Replaces a file without ever leaving it half written: the bytes go to a temporary file
// in the target's folder, which is synced and renamed over the target by commit(). A
// symbolic link is written through to the file it names; an existing target keeps its
// permissions. Every failure raises model::stream_error naming the target, and the
// temporary file is removed unless commit() succeeded.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const boost::filesystem::path& target);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    void write(std::string_view bytes);
    void commit();

private:
    [[noreturn]] void fail(const char* message);
    void discardTemporary();

    boost::filesystem::path reportedPath_;
    boost::filesystem::path target_;
    boost::filesystem::path temporary_;
    int fd_ = -1;
    bool keepMode_ = false;
    unsigned int mode_ = 0;
};

} // namespace model
