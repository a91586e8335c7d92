#pragma once

#include "CommonCodeFileReader.h"
#include "PosixFile.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace model {

// A large file of the common shape split just before games into parts of a few megabytes,
// which two threads read side by side, each taking the next part not yet taken: a thread
// that starts late or runs slow leaves more of the parts to the other (see TextPart).
class CommonShapeParts {
public:
    // Nothing where the file is small, there is one processor, or no game starts where the
    // file would be split. Raises stream_error when the file cannot be read.
    static std::optional<CommonShapeParts> split(const boost::filesystem::path& path);

    std::size_t count() const { return starts_.size(); }

    // Which of the two threads reads a part: 0 or 1.
    using Reader = std::size_t;
    // The sink that reader `reader` hands part `part` to: one for each part where their
    // order matters, or one for each reader where it does not.
    using SinkOf = std::function<CommonShapeSink&(std::size_t part, Reader reader)>;

    // Reads every part into its sink. True when each was of the common shape; false when
    // one left it, which the sinks may have been handed some of: read the file another way
    // then, into new sinks. Raises stream_error when the file cannot be read.
    bool read(const SinkOf& sinkOf) const;

    // Told that a part has been read whole.
    using PartRead = std::function<void(std::size_t part)>;
    // The same, and hands each part read on to `handOn` in the file's order, one at a time,
    // on whichever thread read the last part it waited for. A part is begun only once the
    // one `ahead` before it has been handed on, so that at most `ahead` parts are held at
    // a time: the sink of part i may be used again for part i + ahead. Errors that
    // `handOn` raises end the reading and are raised here.
    bool readInOrder(const SinkOf& sinkOf, std::size_t ahead, const PartRead& handOn) const;

    // What part `part` is of the file's text.
    TextPart kindOf(std::size_t part) const;

private:
    CommonShapeParts(const boost::filesystem::path& path, FileDescriptor file, std::uint64_t size);

    class Turns;
    // Reads the parts not yet taken, one at a time, until none is left or one has left the
    // common shape.
    void readInTurn(Turns& turns, Reader reader, const SinkOf& sinkOf) const;
    std::uint64_t endOf(std::size_t part) const;
    std::uint64_t largestPart() const;

    boost::filesystem::path path_;
    FileDescriptor file_;
    std::uint64_t size_;
    std::vector<std::uint64_t> starts_;
};

} // namespace model
