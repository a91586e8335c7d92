/*
 * Imports RetroArch cheat files into a code file. The DAT files named by --dat are read first into
 * a CRC index, and any unreadable one stops the command. The cheat files are then added to a
 * RetroArchImport. A file that cannot be read is reported and left out, while the others still go
 * in. The import's tree is fitted into the target, merged into it and written back once, but only
 * when it holds cheats. Counts of skipped, already present and imported entries are printed last.
 */
#include "Command.h"
#include "ConsoleOption.h"
#include "Diagnostics.h"
#include "EditedCodeFile.h"
#include "Wording.h"

#include "Exceptions.h"
#include "Merger.h"
#include "NoIntroDat.h"
#include "RetroArchImport.h"
#include "TreeWalk.h"
#include "Utf.h"

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

namespace {

// The CRCs of every DAT file; nothing when one cannot be read.
std::optional<model::DatCrcIndex> readDatFiles(const std::vector<std::string>& files, std::ostream& err)
{
    // A single index collects the CRCs of all DAT files.
    model::DatCrcIndex index;
    for (const std::string& file : files) {
        try {
            index.add(model::readNoIntroDat(file));
        } catch (...) {
            reportCurrentException(err, file);
            // One unreadable DAT stops everything, before any cheat file is read.
            return std::nullopt;
        }
    }
    return index;
}

void printSkipped(std::ostream& out, const std::vector<model::SkippedCheat>& skipped)
{
    // Used only under --log.
    for (const model::SkippedCheat& cheat : skipped)
        out << model::skippedCheatLine(cheat) << "\n";
}

// A reason in the user's words, or its fixed key under --porcelain.
const char* reasonText(model::ImportSkip reason)
{
    return porcelain() ? model::importSkipKey(reason) : model::importSkipText(reason);
}

// "N skipped: REASON", a line for each reason that occurred.
void printSkipCounts(std::ostream& out, const model::RetroArchImport& import)
{
    // The counts are indexed by ImportSkip value, so the loop index is cast back to the reason.
    const auto counts = import.skippedByReason();
    for (std::size_t reason = 0; reason < counts.size(); ++reason)
        if (counts[reason] > 0)
            out << say({model::N_("スキップ %1%: %2%"), "%1% skipped: %2%"}, counts[reason],
                       reasonText(static_cast<model::ImportSkip>(reason)))
                << "\n";
}

} // namespace

int runImportCht(const CommandLine& line, Streams& io)
{
    // At least the target and one cheat file or folder are needed.
    requirePositional(line, 2, std::numeric_limits<std::size_t>::max());
    const std::string& targetFile = line.positional()[0];
    const std::vector<std::string> datFiles = line.values("--dat");
    if (datFiles.empty())
        throw usageError(model::N_("--dat が必要です。DATファイルがゲームのCRCを示します"));
    const model::Hardware console = consoleOf(targetFile, line.value("--console"));

    // With IsEmpty, a target that does not exist starts as an empty tree and is created by the
    // write.
    const EditedCodeFile target(targetFile, io.err, EditedCodeFile::Missing::IsEmpty);
    if (!target.root())
        return Problems;
    const std::optional<model::DatCrcIndex> dat = readDatFiles(datFiles, io.err);
    if (!dat)
        return Problems;
    // A file or folder that cannot be read is reported and left out; the others are imported.
    model::RetroArchImport import(console, *dat, line.value("--author").value_or(""));
    // A file that failed makes the result Problems at the end, even though the others were
    // imported and written.
    bool allRead = true;
    for (const boost::filesystem::path& file :
         model::chtFilesIn({line.positional().begin() + 1, line.positional().end()})) {
        try {
            import.addFile(file);
        } catch (...) {
            reportCurrentException(io.err, file.string());
            allRead = false;
        }
    }
    // Stray lines only warn and never change the result.
    for (const model::StrayLineOf& stray : import.strayLines())
        io.err << model::strayLineWarning(stray) << "\n";
    import.fitInto(*target.root());
    // The count is taken after fitInto, so it covers what the import's tree holds once it has been
    // fitted to the target.
    const model::TreeCounts counts = model::countTree(*import.root());
    if (line.flag("--log"))
        printSkipped(io.out, import.skipped());
    // With no cheats nothing is merged or written, so the target is left untouched and a missing
    // target is not created.
    if (counts.cheats > 0) {
        model::Merger merger(target.root());
        try {
            merger.merge(import.root());
        } catch (...) {
            reportCurrentException(io.err, targetFile);
            return Problems;
        }
        if (!writeCodeFilesReporting({target.writeTo(line.value("-o"), line.flag("--force"))}, io.err))
            return Problems;
        // The merge log is printed only after the write succeeded.
        if (line.flag("--log"))
            model::writeMergeLog(io.out, merger.log());
    }
    printSkipCounts(io.out, import);
    if (import.alreadyThere() > 0)
        io.out << say({model::N_("%1% はすでにあります"), "%1% already there"},
                      countText(import.alreadyThere(), nouns::Cheat))
               << "\n";
    // For example, with every file read, no new cheats and 5 already there, the result is Success.
    // With 0 new and 0 already there, it is Problems.
    io.out << say({model::N_("%1% を取り込みました（スキップ %2%）"), "%1% imported, %2% skipped"},
                  listText({countText(counts.games, nouns::Game), countText(counts.versions, nouns::Version),
                            countText(counts.cheats, nouns::Cheat)}),
                  import.skipped().size())
           << "\n";
    // Nothing new is not a failure; nothing importable is.
    return allRead && (counts.cheats > 0 || import.alreadyThere() > 0) ? Success : Problems;
}

} // namespace cli
