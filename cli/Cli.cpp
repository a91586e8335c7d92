#include "Command.h"

#include "Diagnostics.h"

#include "Exceptions.h"
#include "FileLock.h"
#include "InPlaceBackup.h"
#include "QuilletVersion.h"
#include "Utf.h"

#include <boost/format.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace cli {

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {
        {"check",
         "check FILE...",
         "read code files, count games, versions, cheats and duplicates",
         {},
         {},
         {},
         runCheck},
        {"format",
         "format FILE [-o OUT] [--force]",
         "write a code file back in the standard layout (in place unless -o)",
         {"-o"},
         {"--force"},
         {},
         runFormat},
        {"validate",
         "validate CONSOLE [FILE|-]",
         "check code lines (from FILE or standard input) for a console (fc sfc pce md gba gb mk3); prints the format",
         {},
         {},
         {},
         runValidate},
        {"lint",
         "lint FILE... [--console KEY]",
         "check every cheat's code in code files; report invalid codes and wrong format labels",
         {"--console"},
         {},
         {},
         runLint},
        {"merge",
         "merge TARGET SOURCE... [-o OUT] [--log] [--force] [--any-console]",
         "merge code files into TARGET (written in place unless -o); nothing is written when a source fails or "
         "its name names another console",
         {"-o"},
         {"--log", "--force", "--any-console"},
         {},
         runMerge},
        {"merge-folder",
         "merge-folder TARGET_DIR SOURCE_DIR [--log] [--force]",
         "merge the seven code files of a cheats folder into another (either may be the folder above \"cheats\")",
         {},
         {"--log", "--force"},
         {},
         runMergeFolder},
        {"add-db",
         "add-db TARGET DATABASE [--console KEY] [-o OUT] [--force]",
         "add the versions of a game database that TARGET lacks (console from TARGET's name unless given)",
         {"--console", "-o"},
         {"--force"},
         {},
         runAddDb},
        {"import-cht",
         "import-cht TARGET CHT... --dat DAT... [--console KEY] [--author NAME] [-o OUT] [--log] [--force]",
         "import RetroArch cheat files (or folders of them) into TARGET, which may not exist yet; DAT files give the "
         "CRCs. Cheats this console cannot take are skipped with a reason; unreadable files are reported and left out",
         {"--console", "--author", "-o"},
         {"--log", "--force"},
         {"--dat"},
         runImportCht},
        {"export-cht",
         "export-cht FILE OUTDIR [--force]",
         "write the cheats of FILE as RetroArch cheat files into OUTDIR, one per version, named after the game "
         "(with \" [CRC]\" where a name would not tell them apart); existing files only with --force",
         {},
         {"--force"},
         {},
         runExportCht},
        {"dups", "dups FILE", "list every duplicate game, version and cheat by its path", {}, {}, {}, runDups},
    };
    return table;
}

void requirePositional(const CommandLine& line, std::size_t least, std::size_t most)
{
    const std::size_t count = line.positional().size();
    if (count < least)
        throw usage_error("missing argument");
    if (count > most)
        throw usage_error("too many arguments");
}

namespace {

void printHelp(std::ostream& out)
{
    out << "usage: quillet-cli COMMAND [ARGUMENTS]\n\n"
           "Edits and checks Zephyrbox cheat code files without a window.\n\n"
           "commands:\n";
    for (const Command& command : commands())
        out << "  " << command.synopsis << "\n      " << command.summary << "\n";
    out << "\nA file that changed on disk since it was read is not overwritten unless --force is given;\n"
           "runs on the same file take turns: every command takes --wait SECONDS, how long it waits for\n"
           "a file that another program is using (default 30; 0 does not wait).\n";
    out << "\nexit status: 0 success, 1 the input was rejected or a check found problems, 2 usage error\n";
}

// What each option does, for a command's --help.
const std::map<std::string, const char*>& optionTexts()
{
    static const std::map<std::string, const char*> texts = {
        {"-o", "-o OUT          write the result to OUT instead of back to the file"},
        {"--force", "--force         overwrite a file that changed on disk since it was read"},
        {"--log", "--log           print the merge log (and, for import-cht, every skipped cheat)"},
        {"--console", "--console KEY   the console: fc, sfc, pce, md, gba, gb or mk3 (else from the file name)"},
        {"--author", "--author NAME   the author given to imported cheats"},
        {"--dat", "--dat DAT...    No-Intro DAT files (clrmamepro text) that give the games' CRCs"},
        {"--wait", "--wait SECONDS  how long to wait for a file another program is using (default 30)"},
        {"--any-console", "--any-console   merge a source whose name names another console"},
    };
    return texts;
}

void printCommandHelp(std::ostream& out, const Command& command)
{
    out << "usage: quillet-cli " << command.synopsis << "\n\n" << command.summary << "\n\noptions:\n";
    std::set<std::string> options = command.valueOptions;
    options.insert(command.flagOptions.begin(), command.flagOptions.end());
    options.insert(command.listOptions.begin(), command.listOptions.end());
    options.insert("--wait");
    for (const std::string& option : options)
        out << "  " << optionTexts().at(option) << "\n";
}

bool asksForHelp(const std::vector<std::string>& arguments)
{
    return std::find_if(arguments.begin() + 1, arguments.end(),
                        [](const std::string& argument) { return argument == "--help" || argument == "-h"; })
           != arguments.end();
}

constexpr double LongestWaitSeconds = 365.0 * 24 * 60 * 60;

// How long the command waits for a file another program is using (--wait SECONDS), and
// the line it prints once while it waits.
model::LockWait lockWaitOf(const CommandLine& line, std::ostream& err)
{
    model::LockWait wait;
    if (const std::optional<std::string> value = line.value("--wait")) {
        char* end = nullptr;
        const double seconds = std::strtod(value->c_str(), &end);
        if (value->empty() || *end != '\0' || !(seconds >= 0 && seconds <= LongestWaitSeconds))
            throw usage_error("--wait takes a number of seconds");
        wait.limit = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    }
    wait.onWaiting = [&err](const boost::filesystem::path& file) {
        err << file.string() << ": " << model::translated(model::LockWaitingMessage) << std::endl;
    };
    return wait;
}

CommandLine commandLineOf(const Command& command, const std::vector<std::string>& arguments)
{
    std::set<std::string> valueOptions = command.valueOptions;
    valueOptions.insert("--wait");
    return CommandLine(arguments, valueOptions, command.flagOptions, command.listOptions);
}

} // namespace

int runCli(const std::vector<std::string>& arguments, Streams& io)
{
    if (arguments.empty()) {
        printHelp(io.err);
        return Usage;
    }
    if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
        printHelp(io.out);
        return Success;
    }
    if (arguments[0] == "--version") {
        io.out << "quillet-cli " << QUILLET_VERSION << "\n";
        return Success;
    }
    const auto command = std::find_if(commands().begin(), commands().end(),
                                      [&](const Command& candidate) { return arguments[0] == candidate.name; });
    try {
        if (command == commands().end())
            throw usage_error("unknown command " + arguments[0] + " (see quillet-cli --help)");
        if (asksForHelp(arguments)) {
            printCommandHelp(io.out, *command);
            return Success;
        }
        const CommandLine line = commandLineOf(*command, {arguments.begin() + 1, arguments.end()});
        model::setLockWait(lockWaitOf(line, io.err));
        model::setBackupLeftAloneNotice([&io](const boost::filesystem::path& file,
                                              const boost::filesystem::path& backup) {
            reportWarning(io.err, file.string(),
                          (boost::format(model::translated(model::BackupLeftAloneMessage)) % backup.string()).str());
        });
        return command->run(line, io);
    } catch (const model::stream_error& error) {
        // A lock that stayed busy, or a file that could not be locked.
        reportError(io.err, model::toUtf8(error.file), error.what());
        return Problems;
    } catch (const usage_error& error) {
        io.err << "quillet-cli: " << error.what() << "\n";
        if (command != commands().end())
            io.err << "usage: quillet-cli " << command->synopsis << "\n";
        return Usage;
    }
}

} // namespace cli
