#include "CommonShapeParts.h"

#include "CodeFileVocabulary.h"
#include "FileContent.h"
#include "FileWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <future>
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

// The parts' turns, taken by both threads.
struct CommonShapeParts::Turns {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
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
    for (std::size_t part = 0; part < parts.count(); ++part)
        parts.largestPart_ = std::max(parts.largestPart_, parts.endOf(part) - parts.starts_[part]);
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

void CommonShapeParts::readInTurn(Turns& turns, Reader reader, const SinkOf& sinkOf) const
{
    FileWindow window(file_.get(), path_,
                      static_cast<std::size_t>(std::min<std::uint64_t>(FileWindow::DefaultCapacity, largestPart_)));
    for (std::size_t part = turns.next++; part < count() && !turns.failed; part = turns.next++) {
        window.readRange(starts_[part], endOf(part) - starts_[part]);
        // A zero byte ends the file's text: in any part but the last, that leaves the rest out.
        const TextPart kind = kindOf(part);
        if (!readCommonShape(window, sinkOf(part, reader), kind) || (kind != TextPart::Tail && window.endedEarly()))
            turns.failed = true;
    }
}

bool CommonShapeParts::read(const SinkOf& sinkOf) const
{
    Turns turns;
    auto other = std::async(std::launch::async, [&] { readInTurn(turns, 1, sinkOf); });
    try {
        readInTurn(turns, 0, sinkOf);
    } catch (...) {
        turns.failed = true; // the other thread stops after its part, and is waited for
        throw;
    }
    other.get();
    return !turns.failed;
}

} // namespace model
