/*
 * Adds to a code file the versions that a game database has and the file lacks. The console comes
 * from --console, or else from the target's file name. The file is read before the database, and
 * either failing ends the run with Problems. The result is written only when something was added
 * or -o names an output, and then the number added is printed.
 */
#include "Command.h"
#include "ConsoleOption.h"
#include "Diagnostics.h"
#include "EditedCodeFile.h"
#include "Wording.h"

#include "GameDatabase.h"

#include <ostream>

namespace cli {

int runAddDb(const CommandLine& line, Streams& io)
{
    requirePositional(line, 2, 2);
    const std::string& targetFile = line.positional()[0];
    const std::string& databaseFile = line.positional()[1];
    const model::Hardware console = consoleOf(targetFile, line.value("--console"));

    const EditedCodeFile target(targetFile, io.err);
    if (!target.root())
        return Problems;
    model::GameDatabase database;
    try {
        database.load(databaseFile);
    } catch (...) {
        reportCurrentException(io.err, databaseFile);
        return Problems;
    }
    const int added = database.addVersionsTo(target.root(), console);
    const std::optional<std::string> out = line.value("-o");
    // With -o the result is written even when nothing was added. --force is passed to the write,
    // and a failed write ends the command with Problems.
    if ((added > 0 || out) && !writeCodeFilesReporting({target.writeTo(out, line.flag("--force"))}, io.err))
        return Problems;
    io.out << say({model::N_("追加したバージョン %1%"), "%1% added"}, added) << "\n";
    return Success;
}

} // namespace cli
