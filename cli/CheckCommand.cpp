#include "Command.h"
#include "CountText.h"
#include "Diagnostics.h"

#include "CodeFileCounts.h"
#include "CodeFileReader.h"
#include "Translation.h"

#include <limits>
#include <optional>
#include <ostream>

namespace cli {

int runCheck(const CommandLine& line, Streams& io)
{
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
        if (!counts) {
            status = Problems;
            continue;
        }
        io.out << file << ": " << countText(counts->games, "game") << ", " << countText(counts->versions, "version")
               << ", " << countText(counts->cheats, "cheat") << ", " << countText(counts->duplicates, "duplicate")
               << "\n";
    }
    return status;
}

} // namespace cli
