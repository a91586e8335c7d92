#include "CodeFileCounts.h"

#include "CodeFileReader.h"
#include "CommonCodeFileReader.h"
#include "FileContent.h"
#include "InPlaceBackup.h"
#include "TreeWalk.h"

#include <boost/functional/hash.hpp>

#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>

namespace model {

namespace {

struct PairHash {
    std::size_t operator()(const std::pair<std::string, std::string>& key) const
    {
        std::size_t seed = std::hash<std::string>()(key.first);
        boost::hash_combine(seed, std::hash<std::string>()(key.second));
        return seed;
    }
};

// Counts what the fast reader finds. A group of k equal keys is k - 1 duplicates, at each
// level the tree marks them: game titles, CRCs within a game, cheat names and authors
// within a version, and CRCs across the whole file.
class CountingSink : public CommonShapeSink {
public:
    void game(std::string&& title) override
    {
        ++counts.games;
        countIfSeen(gameTitles_, std::move(title));
        crcsOfGame_.clear();
    }

    void version(std::string&& crc, std::string&&) override
    {
        ++counts.versions;
        countIfSeen(crcsOfGame_, std::string(crc));
        countIfSeen(allCrcs_, std::move(crc));
        cheatKeysOfVersion_.clear();
        cheatsOfVersion_ = 0;
    }

    bool cheat(std::string&& name, std::string&& hacker, CodeFormat, std::string&&) override
    {
        if (cheatsOfVersion_ >= static_cast<std::size_t>(MaxCheatsPerVersion))
            return false;
        ++cheatsOfVersion_;
        ++counts.cheats;
        countIfSeen(cheatKeysOfVersion_, std::make_pair(std::move(name), std::move(hacker)));
        return true;
    }

    CodeFileCounts counts;

private:
    template <typename Set, typename Key> void countIfSeen(Set& seen, Key&& key)
    {
        if (!seen.insert(std::forward<Key>(key)).second)
            ++counts.duplicates;
    }

    std::unordered_set<std::string> gameTitles_;
    std::unordered_set<std::string> crcsOfGame_;
    std::unordered_set<std::string> allCrcs_;
    std::unordered_set<std::pair<std::string, std::string>, PairHash> cheatKeysOfVersion_;
    std::size_t cheatsOfVersion_ = 0;
};

} // namespace

std::optional<CodeFileCounts> countCommonShape(const char* text, std::size_t size,
                                               const std::function<void(const char*)>& readUpTo)
{
    CountingSink counting;
    if (!readCommonShape(text, size, counting, readUpTo))
        return std::nullopt;
    return counting.counts;
}

std::optional<CodeFileCounts> countCodeFile(const boost::filesystem::path& path)
{
    resolveInterruptedWrite(path);
    {
        FileContent content = readFileContent(path);
        if (auto counts = countCommonShape(content.bytes.get(), std::strlen(content.bytes.get()),
                                           [&content](const char* readUpTo) { content.releaseBefore(readUpTo); }))
            return counts;
    }
    const Node::Ptr root = readCodeFile(path);
    if (!root)
        return std::nullopt;
    const TreeCounts tree = countTree(*root);
    return CodeFileCounts{tree.games, tree.versions, tree.cheats, static_cast<std::size_t>(markTreeDuplicates(*root))};
}

} // namespace model
