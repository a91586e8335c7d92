#include "Command.h"
#include "Diagnostics.h"

#include "CheatsFolder.h"
#include "Merger.h"

#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace cli {

namespace {

void printMergeSummary(const CommandLine& line, Streams& io, const std::string& log, int added, int updated)
{
    if (line.flag("--log"))
        io.out << log;
    io.out << added << " added, " << updated << " updated\n";
}

// Reads the seven code files of a cheats folder, all before anything is merged.
std::optional<model::ConsoleTrees> readCheatsFolder(const boost::filesystem::path& folder, std::ostream& err)
{
    model::ConsoleTrees trees;
    for (int console = 0; console < model::HardwareCount; ++console) {
        trees[console] = readCodeFileReporting((folder / model::HardwareCodeFileNames[console]).string(), err);
        if (!trees[console])
            return std::nullopt;
    }
    return trees;
}

} // namespace

int runMerge(const CommandLine& line, Streams& io)
{
    requirePositional(line, 2, std::numeric_limits<std::size_t>::max());
    const std::string& targetFile = line.positional()[0];
    // Everything is read before anything is merged, so a bad source changes nothing.
    const model::Node::Ptr target = readCodeFileReporting(targetFile, io.err);
    if (!target)
        return Problems;
    std::vector<model::Node::Ptr> sources;
    for (std::size_t i = 1; i < line.positional().size(); ++i) {
        sources.push_back(readCodeFileReporting(line.positional()[i], io.err));
        if (!sources.back())
            return Problems;
    }

    std::string log;
    int added = 0;
    int updated = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        model::Merger merger(target);
        try {
            merger.merge(sources[i]);
        } catch (...) {
            reportCurrentException(io.err, line.positional()[i + 1]);
            return Problems;
        }
        log += merger.log();
        added += merger.added();
        updated += merger.updated();
    }
    if (!writeCodeFileReporting(line.value("-o").value_or(targetFile), *target, io.err))
        return Problems;
    printMergeSummary(line, io, log, added, updated);
    return Success;
}

int runMergeFolder(const CommandLine& line, Streams& io)
{
    requirePositional(line, 2, 2);
    const auto targetFolder = model::cheatsFolderIn(line.positional()[0]);
    const auto sourceFolder = model::cheatsFolderIn(line.positional()[1]);
    const std::optional<model::ConsoleTrees> targets = readCheatsFolder(targetFolder, io.err);
    const std::optional<model::ConsoleTrees> sources = targets ? readCheatsFolder(sourceFolder, io.err) : std::nullopt;
    if (!sources)
        return Problems;

    model::FolderMergeResult result;
    try {
        result = model::mergeConsoleTrees(*targets, *sources);
    } catch (...) {
        reportCurrentException(io.err, sourceFolder.string());
        return Problems;
    }
    // Only the files that received something are written.
    for (int console = 0; console < model::HardwareCount; ++console) {
        const model::Node& target = *(*targets)[console];
        const std::string file = (targetFolder / model::HardwareCodeFileNames[console]).string();
        if (target.testFlag(model::Node::Modified) && !writeCodeFileReporting(file, target, io.err))
            return Problems;
    }
    printMergeSummary(line, io, result.log, result.added, result.updated);
    return Success;
}

} // namespace cli
