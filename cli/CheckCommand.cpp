#include "Command.h"
#include "Diagnostics.h"

#include "TreeWalk.h"

#include <limits>
#include <ostream>

namespace cli {

namespace {

struct TreeCounts {
    std::size_t games = 0;
    std::size_t versions = 0;
    std::size_t cheats = 0;
};

TreeCounts countTree(const model::Node& root)
{
    TreeCounts counts;
    counts.games = root.children().size();
    model::forEachVersion(root, [&](const model::Node::Ptr& version) {
        ++counts.versions;
        counts.cheats += version->children().size();
    });
    return counts;
}

} // namespace

int runCheck(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, std::numeric_limits<std::size_t>::max());
    int status = Success;
    for (const std::string& file : line.positional()) {
        const model::Node::Ptr root = readCodeFileReporting(file, io.err);
        if (!root) {
            status = Problems;
            continue;
        }
        const TreeCounts counts = countTree(*root);
        const int duplicates = model::markTreeDuplicates(*root);
        io.out << file << ": " << counts.games << " games, " << counts.versions << " versions, " << counts.cheats
               << " cheats, " << duplicates << " duplicates\n";
    }
    return status;
}

} // namespace cli
