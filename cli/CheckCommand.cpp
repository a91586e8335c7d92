/*
 * Counts the games, versions, cheats and duplicates of each code file given and prints one line
 * per file. A file that cannot be read, or for which countCodeFile returns nothing, is reported on
 * the error stream. That file makes the exit status Problems, while the remaining files are still
 * counted.
 */
#include "Command.h"
#include "Diagnostics.h"
#include "Wording.h"

#include "CodeFileCounts.h"
#include "CodeFileReader.h"
#include "Translation.h"

#include <limits>
#include <optional>
#include <ostream>

namespace cli {

int runCheck(const CommandLine& line, Streams& io)
{
    // At least one file, with no upper limit.
    requirePositional(line, 1, std::numeric_limits<std::size_t>::max());
    int status = Success;
    for (const std::string& file : line.positional()) {
        // Only the counts are needed: a large file is counted as it is read, not kept.
        std::optional<model::CodeFileCounts> counts;
        try {
            counts = model::countCodeFile(file);
            if (!counts)
                reportError(io.err, file, model::translated(model::NoDatabaseMessage));
        } catch (...) {
            reportCurrentException(io.err, file);
        }
        // counts stays empty both when countCodeFile returns nothing and when it throws, so this
        // one check covers both failures.
        if (!counts) {
            status = Problems;
            continue;
        }
        io.out << file << ": "
               << listText({countText(counts->games, nouns::Game), countText(counts->versions, nouns::Version),
                            countText(counts->cheats, nouns::Cheat), countText(counts->duplicates, nouns::Duplicate)})
               << "\n";
    }
    return status;
}

} // namespace cli
