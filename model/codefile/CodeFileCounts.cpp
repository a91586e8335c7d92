#include "CodeFileCounts.h"

#include "CodeFileReader.h"
#include "CodeFileVocabulary.h"
#include "CommonCodeFileReader.h"
#include "FileContent.h"
#include "FileWindow.h"
#include "InPlaceBackup.h"
#include "RecentKeys.h"
#include "SeenKeys.h"
#include "TreeWalk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace model {

namespace {

// Counts what the fast reader finds. A group of k equal keys is k - 1 duplicates, at each
// level the tree marks them: game titles, CRCs within a game, cheat names and authors
// within a version, and CRCs across the whole file.
class CountingSink : public CommonShapeSink {
public:
    void game(std::string_view title) override
    {
        ++counts.games;
        countIfNew(gameTitles_.insert(title));
        crcsOfGame_.clear();
        cheatKeysOfVersion_.clear();
    }

    void version(std::string_view crc, std::string_view) override
    {
        ++counts.versions;
        countIfNew(crcsOfGame_.insert(crc));
        countIfNew(allCrcs_.insert(crc));
        cheatKeysOfVersion_.clear();
        cheatsOfVersion_ = 0;
    }

    bool cheat(std::string_view name, std::string_view hacker, CodeFormat, std::string_view, std::string_view) override
    {
        if (cheatsOfVersion_ >= static_cast<std::size_t>(MaxCheatsPerVersion))
            return false;
        ++cheatsOfVersion_;
        ++counts.cheats;
        countIfNew(cheatKeysOfVersion_.insert(name, hacker));
        return true;
    }

    CodeFileCounts counts;

    // The counts of a file whose head this sink read, and whose tail `tail` read: a title
    // or CRC in both is one more duplicate.
    CodeFileCounts countsWith(const CountingSink& tail) const
    {
        return {counts.games + tail.counts.games, counts.versions + tail.counts.versions,
                counts.cheats + tail.counts.cheats,
                counts.duplicates + tail.counts.duplicates + tail.gameTitles_.countSharedWith(gameTitles_)
                    + tail.allCrcs_.countSharedWith(allCrcs_)};
    }

private:
    void countIfNew(bool isNew)
    {
        if (!isNew)
            ++counts.duplicates;
    }

    // Keys of the whole file are kept; those of one game or version are the reader's
    // texts, which stay until the game ends.
    SeenKeys gameTitles_;
    SeenKeys allCrcs_;
    RecentKeys crcsOfGame_;
    RecentKeys cheatKeysOfVersion_;
    std::size_t cheatsOfVersion_ = 0;
};

} // namespace

std::optional<CodeFileCounts> countCommonShape(const char* text, std::size_t size, const ReadProgress& progress)
{
    CountingSink counting;
    if (!readCommonShape(text, size, counting, progress))
        return std::nullopt;
    return counting.counts;
}

namespace {

// Files from this size on are counted in two halves side by side, where there are two
// processors.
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

// Counts a large file of the common shape in two halves on two threads, split before a
// game near its middle. Nothing for a small file, one that cannot be split so, or one of
// another shape.
std::optional<CodeFileCounts> countInHalves(const boost::filesystem::path& path)
{
    struct stat info {};
    const FileDescriptor file = openFileToRead(path, info);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size < HalvesFrom || std::thread::hardware_concurrency() < 2)
        return std::nullopt;
    const std::optional<std::uint64_t> split = gameStartFrom(file.get(), path, size / 2, size);
    if (!split)
        return std::nullopt;
    CountingSink head;
    CountingSink tail;
    auto headRead = std::async(std::launch::async, [&] {
        FileWindow window(file.get(), path, 0, *split);
        // A zero byte ends the file's text: in the head, that leaves the tail out.
        return readCommonShape(window, head, TextPart::Head) && !window.endedEarly();
    });
    FileWindow tailWindow(file.get(), path, *split, size - *split);
    const bool tailCommon = readCommonShape(tailWindow, tail, TextPart::Tail);
    if (!headRead.get() || !tailCommon)
        return std::nullopt;
    return head.countsWith(tail);
}

// Counts a file of the common shape through a small window; nothing for any other file,
// or for one with a game too large to be seen whole in the window.
std::optional<CodeFileCounts> countThroughWindow(const boost::filesystem::path& path)
{
    FileWindow window(path);
    CountingSink counting;
    return readCommonShape(window, counting) ? std::optional(counting.counts) : std::nullopt;
}

} // namespace

std::optional<CodeFileCounts> countCodeFile(const boost::filesystem::path& path)
{
    resolveInterruptedWrite(path);
    if (auto counts = countInHalves(path))
        return counts;
    if (auto counts = countThroughWindow(path))
        return counts;
    {
        FileContent content = readFileContent(path);
        const std::size_t size = std::strlen(content.bytes.get());
        if (auto counts =
                countCommonShape(content.bytes.get(), size, content.releasingBehind(content.bytes.get() + size)))
            return counts;
    }
    const Node::Ptr root = readCodeFile(path);
    if (!root)
        return std::nullopt;
    const TreeCounts tree = countTree(*root);
    return CodeFileCounts{tree.games, tree.versions, tree.cheats,
                          static_cast<std::size_t>(root->markDuplicates() + root->markDuplicateCrcs())};
}

} // namespace model
