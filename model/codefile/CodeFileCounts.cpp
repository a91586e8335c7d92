#include "CodeFileCounts.h"

#include "CodeFileReader.h"
#include "CommonCodeFileReader.h"
#include "CommonShapeHalves.h"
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

// Counts a large file of the common shape in two halves side by side (see
// readCommonShapeInHalves); nothing where that does not read it.
std::optional<CodeFileCounts> countInHalves(const boost::filesystem::path& path)
{
    CountingSink head;
    CountingSink tail;
    if (!readCommonShapeInHalves(path, head, tail))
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
