#include "Command.h"
#include "Diagnostics.h"
#include "EditedCodeFile.h"
#include "Wording.h"

#include "CheatsFolder.h"
#include "Hardware.h"
#include "Merger.h"
#include "Translation.h"

#include <boost/filesystem/operations.hpp>

#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace cli {

namespace {

const char* const OtherConsoleMessage =
    model::N_("このファイルは %s のコードファイルで、%s は %s のものです。別のゲーム機のコードをまとめるには "
              "--any-console を付けてください。");

// A source whose name names another console than the target's is refused, unless the
// user says otherwise: its codes would be wrong there.
bool refusesOtherConsole(const CommandLine& line, Streams& io)
{
    const std::string& target = line.positional()[0];
    const std::optional<model::Hardware> targetConsole = model::hardwareFromFileName(target);
    if (!targetConsole || line.flag("--any-console"))
        return false;
    for (std::size_t i = 1; i < line.positional().size(); ++i) {
        const std::optional<model::Hardware> console = model::hardwareFromFileName(line.positional()[i]);
        if (console && *console != *targetConsole) {
            reportError(io.err, line.positional()[i],
                        formatted(model::translated(OtherConsoleMessage), model::HardwareFileKeys[*console], target,
                                  model::HardwareFileKeys[*targetConsole]));
            return true;
        }
    }
    return false;
}

bool changedAnything(const model::FolderMergeResult& result)
{
    return result.added > 0 || result.updated > 0;
}

// The log when asked for, what was already there, then what changed: the last line counts
// only what is new or updated.
void printMergeSummary(const CommandLine& line, Streams& io, const model::FolderMergeResult& result)
{
    if (line.flag("--log"))
        model::writeMergeLog(io.out, result.log);
    if (result.alreadyThere > 0)
        io.out << say({model::N_("同じものがすでにある %1%"), "%1% already there"}, result.alreadyThere) << "\n";
    if (!changedAnything(result) && !line.value("-o"))
        io.out << say({model::N_("変更はありません。何も書き込んでいません"), "nothing changed, nothing written"})
               << "\n";
    io.out << say({model::N_("追加 %1%、更新 %2%"), "%1% added, %2% updated"}, result.added, result.updated) << "\n";
}

// Both folders need all seven code files: the missing ones of each are named at once,
// before anything is read.
bool reportsMissingFiles(const std::vector<boost::filesystem::path>& folders, std::ostream& err)
{
    bool missing = false;
    for (const boost::filesystem::path& folder : folders) {
        std::string names;
        for (const char* name : model::HardwareCodeFileNames) {
            boost::system::error_code error;
            if (!boost::filesystem::exists(folder / name, error))
                names += (names.empty() ? "" : " ") + std::string(name);
        }
        if (names.empty())
            continue;
        reportError(
            err, folder.string(),
            formatted(model::translated(model::N_(
                          "%1% がありません。まとめる 2 つのフォルダには 7 つのコードファイルがすべて必要です")),
                      names));
        missing = true;
    }
    return missing;
}

// Locks and reads the seven code files of the target folder, all before anything is
// merged; empty when one of them cannot be read.
std::vector<std::unique_ptr<EditedCodeFile>> readTargetFolder(const boost::filesystem::path& folder, std::ostream& err)
{
    std::vector<std::unique_ptr<EditedCodeFile>> files;
    for (int console = 0; console < model::HardwareCount; ++console) {
        files.push_back(
            std::make_unique<EditedCodeFile>((folder / model::HardwareCodeFileNames[console]).string(), err));
        if (!files.back()->root())
            return {};
    }
    return files;
}

// The seven code files of the source folder; nothing when one of them cannot be read.
std::optional<model::ConsoleTrees> readSourceFolder(const boost::filesystem::path& folder, std::ostream& err)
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
    if (refusesOtherConsole(line, io))
        return Problems;
    // Everything is read before anything is merged, so a bad source changes nothing.
    const EditedCodeFile targetFile(line.positional()[0], io.err);
    const model::Node::Ptr& target = targetFile.root();
    if (!target)
        return Problems;
    std::vector<model::Node::Ptr> sources;
    for (std::size_t i = 1; i < line.positional().size(); ++i) {
        sources.push_back(readCodeFileReporting(line.positional()[i], io.err));
        if (!sources.back())
            return Problems;
    }

    model::FolderMergeResult result;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        model::Merger merger(target);
        try {
            merger.merge(sources[i]);
        } catch (...) {
            reportCurrentException(io.err, line.positional()[i + 1]);
            return Problems;
        }
        result.add(merger);
    }
    // A merge that changes nothing leaves the file as it is, inode and time included.
    if ((changedAnything(result) || line.value("-o"))
        && !writeCodeFilesReporting({targetFile.writeTo(line.value("-o"), line.flag("--force"))}, io.err))
        return Problems;
    printMergeSummary(line, io, result);
    return Success;
}

int runMergeFolder(const CommandLine& line, Streams& io)
{
    requirePositional(line, 2, 2);
    const auto targetFolder = model::cheatsFolderIn(line.positional()[0]);
    const auto sourceFolder = model::cheatsFolderIn(line.positional()[1]);
    if (reportsMissingFiles({targetFolder, sourceFolder}, io.err))
        return Problems;
    const auto targets = readTargetFolder(targetFolder, io.err);
    if (targets.empty())
        return Problems;
    const std::optional<model::ConsoleTrees> sources = readSourceFolder(sourceFolder, io.err);
    if (!sources)
        return Problems;

    model::ConsoleTrees targetTrees;
    for (int console = 0; console < model::HardwareCount; ++console)
        targetTrees[console] = targets[console]->root();
    model::FolderMergeResult result;
    try {
        result = model::mergeConsoleTrees(targetTrees, *sources);
    } catch (...) {
        reportCurrentException(io.err, sourceFolder.string());
        return Problems;
    }
    // Only the files that received something are written, and none unless all can be.
    std::vector<model::CodeFileWrite> writes;
    for (const auto& target : targets)
        if (target->root()->testFlag(model::Node::Modified))
            writes.push_back(target->writeTo(std::nullopt, line.flag("--force")));
    if (!writes.empty() && !writeCodeFilesReporting(writes, io.err))
        return Problems;
    printMergeSummary(line, io, result);
    return Success;
}

} // namespace cli
