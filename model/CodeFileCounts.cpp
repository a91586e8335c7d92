#include "CodeFileCounts.h"

#include "CodeFileReader.h"
#include "CommonCodeFileReader.h"
#include "FileContent.h"
#include "FileWindow.h"
#include "InPlaceBackup.h"
#include "RecentKeys.h"
#include "SeenKeys.h"
#include "TreeWalk.h"

#include <cstring>
#include <string>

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

    bool cheat(std::string_view name, std::string_view hacker, CodeFormat, std::string_view) override
    {
        if (cheatsOfVersion_ >= static_cast<std::size_t>(MaxCheatsPerVersion))
            return false;
        ++cheatsOfVersion_;
        ++counts.cheats;
        countIfNew(cheatKeysOfVersion_.insert(name, hacker));
        return true;
    }

    CodeFileCounts counts;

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

// Counts a file of the common shape through a small window: nothing for any other file,
// or for one with a game too large to be seen whole in the window.
std::optional<CodeFileCounts> countThroughWindow(const boost::filesystem::path& path)
{
    FileWindow window(path);
    const std::string_view text = window.text();
    auto counts =
        countCommonShape(text.data(), text.size(), [&window](const char* position) { return window.moveTo(position); });
    return counts && window.holdsTheRest() ? counts : std::nullopt;
}

} // namespace

std::optional<CodeFileCounts> countCodeFile(const boost::filesystem::path& path)
{
    resolveInterruptedWrite(path);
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
    return CodeFileCounts{tree.games, tree.versions, tree.cheats, static_cast<std::size_t>(markTreeDuplicates(*root))};
}

} // namespace model
