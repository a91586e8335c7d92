#include "Command.h"
#include "Diagnostics.h"

#include "TreeWalk.h"

#include <limits>
#include <ostream>

namespace cli {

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
        const model::TreeCounts counts = model::countTree(*root);
        const int duplicates = model::markTreeDuplicates(*root);
        io.out << file << ": " << counts.games << " games, " << counts.versions << " versions, " << counts.cheats
               << " cheats, " << duplicates << " duplicates\n";
    }
    return status;
}

} // namespace cli
