/*
 * Puts merge log entries into words, one line per entry, only when they are read.
 */
#include "MergeLog.h"

#include <sstream>

namespace model {

std::string mergeLogLine(const MergeLogEntry& entry, std::size_t maxPartBytes)
{
    // The path is built at call time, so it shows the node's current title and parents.
    return entry.node->path(maxPartBytes) + (entry.kind == MergeLogEntry::Added ? " Added." : " Updated.");
}

void writeMergeLog(std::ostream& out, const MergeLog& log)
{
    for (const MergeLogEntry& entry : log)
        out << mergeLogLine(entry) << "\n";
}

std::string mergeLogText(const MergeLog& log)
{
    std::ostringstream text;
    writeMergeLog(text, log);
    return text.str();
}

} // namespace model
