#include "CommonShapeHalves.h"

#include "CodeFileVocabulary.h"
#include "FileContent.h"
#include "FileWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace model {

namespace {

// Files from this size on are read in halves.
constexpr std::uint64_t HalvesFrom = 8u << 20;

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

bool readCommonShapeInHalves(const boost::filesystem::path& path, CommonShapeSink& head, CommonShapeSink& tail)
{
    struct stat info {};
    const FileDescriptor file = openFileToRead(path, info);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size < HalvesFrom || std::thread::hardware_concurrency() < 2)
        return false;
    const std::optional<std::uint64_t> split = gameStartFrom(file.get(), path, size / 2, size);
    if (!split)
        return false;
    auto headRead = std::async(std::launch::async, [&] {
        FileWindow window(file.get(), path, 0, *split);
        // A zero byte ends the file's text: in the head, that leaves the tail out.
        return readCommonShape(window, head, TextPart::Head) && !window.endedEarly();
    });
    FileWindow tailWindow(file.get(), path, *split, size - *split);
    const bool tailCommon = readCommonShape(tailWindow, tail, TextPart::Tail);
    return headRead.get() && tailCommon;
}

} // namespace model
