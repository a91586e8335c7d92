#include "CommonShapeParts.h"

#include "CodeFileVocabulary.h"
#include "FileContent.h"
#include "FileWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace model {

namespace {

// Files from this size on are read in parts, of about this size each: small enough that
// the two threads end close together, large enough that each part is read in one go.
constexpr std::uint64_t PartsFrom = 8u << 20;
constexpr std::uint64_t PartBytes = 4u << 20;

// Where the first game that starts in the 64 KiB from `from` on (but before `end`)
// starts; nothing when none does.
std::optional<std::uint64_t> gameStartFrom(int file, const boost::filesystem::path& path, std::uint64_t from,
                                           std::uint64_t end)
{
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(64u << 10, end - from)), '\0');
    readFileBytes(file, bytes.data(), bytes.size(), from, path);
    const std::string startTag = "<" + std::string(vocabulary::Game);
    const std::size_t found = bytes.find(startTag);
    return found == std::string::npos ? std::nullopt : std::optional(from + found);
}

} // namespace

// Which part each thread reads next, and which parts have been handed on.
class CommonShapeParts::Turns {
public:
    Turns(std::size_t parts, std::size_t ahead, const PartRead& handOn)
        : read_(parts, false), ahead_(ahead), handOn_(handOn)
    {
    }

    // The next part to read, once the one `ahead` before it has been handed on; nothing
    // when all parts are taken or one could not be read.
    std::optional<std::size_t> take()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        partHandedOn_.wait(lock, [this] { return failed_ || next_ == read_.size() || next_ < handedOn_ + ahead_; });
        if (failed_ || next_ == read_.size())
            return std::nullopt;
        return next_++;
    }

    // Part `part` has been read: hands it on, and the parts after it already read, in the
    // file's order, unless another thread is doing so (it then goes on to these).
    void read(std::size_t part)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        read_[part] = true;
        if (handingOn_)
            return;
        handingOn_ = true;
        while (handedOn_ < read_.size() && read_[handedOn_] && !failed_) {
            const std::size_t next = handedOn_;
            lock.unlock();
            if (handOn_)
                handOn_(next);
            lock.lock();
            ++handedOn_;
            partHandedOn_.notify_all();
        }
        handingOn_ = false;
    }

    // A part could not be read: no other part is begun or handed on.
    void fail()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        failed_ = true;
        partHandedOn_.notify_all();
    }

    bool failed()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return failed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable partHandedOn_;
    std::vector<bool> read_;
    std::size_t next_ = 0;
    std::size_t handedOn_ = 0;
    bool handingOn_ = false;
    bool failed_ = false;
    const std::size_t ahead_;
    const PartRead& handOn_;
};

CommonShapeParts::CommonShapeParts(const boost::filesystem::path& path, FileDescriptor file, std::uint64_t size)
    : path_(path), file_(std::move(file)), size_(size), starts_{0}
{
}

std::optional<CommonShapeParts> CommonShapeParts::split(const boost::filesystem::path& path)
{
    struct stat info {};
    FileDescriptor file = openFileToRead(path, info);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size < PartsFrom || std::thread::hardware_concurrency() < 2)
        return std::nullopt;
    CommonShapeParts parts(path, std::move(file), size);
    const std::uint64_t count = (size + PartBytes / 2) / PartBytes;
    for (std::uint64_t part = 1; part < count; ++part) {
        const std::optional<std::uint64_t> start = gameStartFrom(parts.file_.get(), path, size / count * part, size);
        // A game longer than a part is not split.
        if (start && *start > parts.starts_.back())
            parts.starts_.push_back(*start);
    }
    if (parts.count() < 2)
        return std::nullopt;
    return parts;
}

TextPart CommonShapeParts::kindOf(std::size_t part) const
{
    if (part == 0)
        return TextPart::Head;
    return part + 1 == count() ? TextPart::Tail : TextPart::Middle;
}

std::uint64_t CommonShapeParts::endOf(std::size_t part) const
{
    return part + 1 == count() ? size_ : starts_[part + 1];
}

std::uint64_t CommonShapeParts::largestPart() const
{
    std::uint64_t largest = 0;
    for (std::size_t part = 0; part < count(); ++part)
        largest = std::max(largest, endOf(part) - starts_[part]);
    return largest;
}

void CommonShapeParts::readInTurn(Turns& turns, Reader reader, const SinkOf& sinkOf) const
{
    try {
        FileWindow window(
            file_.get(), path_,
            static_cast<std::size_t>(std::min<std::uint64_t>(FileWindow::DefaultCapacity, largestPart())));
        while (const std::optional<std::size_t> part = turns.take()) {
            window.readRange(starts_[*part], endOf(*part) - starts_[*part]);
            // A zero byte ends the file's text: in any part but the last, that leaves the rest out.
            const TextPart kind = kindOf(*part);
            if (!readCommonShape(window, sinkOf(*part, reader), kind)
                || (kind != TextPart::Tail && window.endedEarly())) {
                turns.fail();
                return;
            }
            turns.read(*part);
        }
    } catch (...) {
        turns.fail(); // the other thread stops after its part rather than wait for this one
        throw;
    }
}

bool CommonShapeParts::read(const SinkOf& sinkOf) const
{
    return readInOrder(sinkOf, count(), nullptr);
}

bool CommonShapeParts::readInOrder(const SinkOf& sinkOf, std::size_t ahead, const PartRead& handOn) const
{
    Turns turns(count(), ahead, handOn);
    // Should this thread raise an error, leaving waits for the other one.
    auto other = std::async(std::launch::async, [&] { readInTurn(turns, 1, sinkOf); });
    readInTurn(turns, 0, sinkOf);
    other.get();
    return !turns.failed();
}

} // namespace model
