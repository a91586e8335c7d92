#include "CodeFileCounts.h"

#include "CodeFileReader.h"
#include "CommonCodeFileReader.h"
#include "CommonShapeParts.h"
#include "FileContent.h"
#include "FileWindow.h"
#include "InPlaceBackup.h"
#include "RecentKeys.h"
#include "SeenKeys.h"
#include "TreeWalk.h"

#include <cstring>

namespace model {

namespace {

// Counts what the fast reader finds. A group of k equal keys is k - 1 duplicates, at each
// level the tree marks them: game titles, CRCs within a game, cheat names and authors
// within a version, and CRCs across the whole file.
class CountingSink : public CommonShapeSink {
public:
    void game(std::string_view title) override
    {
        ++counts_.games;
        gameTitles_.add(title);
        crcsOfGame_.clear();
        cheatKeysOfVersion_.clear();
    }

    void version(std::string_view crc, std::string_view) override
    {
        ++counts_.versions;
        countIfNew(crcsOfGame_.insert(crc));
        allCrcs_.add(crc);
        cheatKeysOfVersion_.clear();
        cheatsOfVersion_ = 0;
    }

    bool cheat(std::string_view name, std::string_view hacker, CodeFormat, std::string_view, std::string_view) override
    {
        if (cheatsOfVersion_ >= static_cast<std::size_t>(MaxCheatsPerVersion))
            return false;
        ++cheatsOfVersion_;
        ++counts_.cheats;
        countIfNew(cheatKeysOfVersion_.insert(name, hacker));
        return true;
    }

    // The counts, once the reader is done: repeats among the keys of the whole file are
    // counted here.
    CodeFileCounts finished()
    {
        counts_.duplicates += gameTitles_.dropRepeats() + allCrcs_.dropRepeats();
        return counts_;
    }

    // The counts of a file that this sink and `other` read, each some of its games: a
    // title or CRC met by both is one more duplicate.
    CodeFileCounts finishedWith(CountingSink& other)
    {
        const CodeFileCounts mine = finished();
        const CodeFileCounts theirs = other.finished();
        return {mine.games + theirs.games, mine.versions + theirs.versions, mine.cheats + theirs.cheats,
                mine.duplicates + theirs.duplicates + other.gameTitles_.countSharedWith(gameTitles_)
                    + other.allCrcs_.countSharedWith(allCrcs_)};
    }

private:
    void countIfNew(bool isNew)
    {
        if (!isNew)
            ++counts_.duplicates;
    }

    // Keys of the whole file are kept; those of one game or version are the reader's
    // texts, which stay until the game ends.
    SeenKeys gameTitles_;
    SeenKeys allCrcs_;
    RecentKeys crcsOfGame_;
    RecentKeys cheatKeysOfVersion_;
    std::size_t cheatsOfVersion_ = 0;
    CodeFileCounts counts_;
};

} // namespace

std::optional<CodeFileCounts> countCommonShape(const char* text, std::size_t size, const ReadProgress& progress)
{
    CountingSink counting;
    if (!readCommonShape(text, size, counting, progress))
        return std::nullopt;
    return counting.finished();
}

namespace {

// Counts a large file of the common shape in parts side by side, a sink for each thread
// (see CommonShapeParts); nothing where that does not read it.
std::optional<CodeFileCounts> countInParts(const boost::filesystem::path& path)
{
    const std::optional<CommonShapeParts> parts = CommonShapeParts::split(path);
    if (!parts)
        return std::nullopt;
    CountingSink sinks[2];
    if (!parts->read(
            [&sinks](std::size_t, CommonShapeParts::Reader reader) -> CommonShapeSink& { return sinks[reader]; }))
        return std::nullopt;
    return sinks[0].finishedWith(sinks[1]);
}

// Counts a file of the common shape through a small window; nothing for any other file,
// or for one with a game too large to be seen whole in the window.
std::optional<CodeFileCounts> countThroughWindow(const boost::filesystem::path& path)
{
    FileWindow window(path);
    CountingSink counting;
    return readCommonShape(window, counting) ? std::optional(counting.finished()) : std::nullopt;
}

} // namespace

std::optional<CodeFileCounts> countCodeFile(const boost::filesystem::path& path)
{
    resolveInterruptedWrite(path);
    if (auto counts = countInParts(path))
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
