#include "Command.h"
#include "ConsoleOption.h"
#include "Diagnostics.h"

#include "CodeFormat.h"
#include "CodeValidator.h"

#include <boost/algorithm/string/replace.hpp>

#include <limits>
#include <ostream>
#include <sstream>

namespace cli {

namespace {

struct Findings {
    long errors = 0;
    long warnings = 0;
};

// Checks one cheat's stored code (its lines joined by ",") with the console's validator.
void lintCheat(const model::Node& cheat, model::Hardware console, const std::string& file, std::ostream& out,
               Findings& findings)
{
    const auto validator = model::makeValidator(console);
    if (!validator->validate(boost::algorithm::replace_all_copy(cheat.code, ",", "\n"))) {
        std::istringstream messages(validator->message);
        for (std::string message; std::getline(messages, message);) {
            out << file << ": error: " << message << " [" << cheat.path() << "]\n";
            ++findings.errors;
        }
    } else if (validator->format != cheat.format) {
        out << file << ": warning: stored format \"" << model::formatName(cheat.format) << "\", code reads as \""
            << model::formatName(validator->format) << "\" [" << cheat.path() << "]\n";
        ++findings.warnings;
    }
}

void lintFile(const std::string& file, const std::optional<std::string>& consoleOption, Streams& io,
              Findings& findings)
{
    const std::optional<model::Hardware> console = consoleOf(file, consoleOption);
    if (!console) {
        reportError(io.err, file, "the console is not recognised from the file name; name it with --console");
        ++findings.errors;
        return;
    }
    const model::Node::Ptr root = readCodeFileReporting(file, io.err);
    if (!root) {
        ++findings.errors;
        return;
    }
    for (const model::Node::Ptr& game : root->children()) {
        for (const model::Node::Ptr& version : game->children()) {
            for (const model::Node::Ptr& cheat : version->children())
                lintCheat(*cheat, *console, file, io.out, findings);
        }
    }
}

} // namespace

int runLint(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, std::numeric_limits<std::size_t>::max());
    const std::optional<std::string> consoleOption = line.value("--console");
    if (consoleOption)
        consoleFromKey(*consoleOption);
    Findings findings;
    for (const std::string& file : line.positional())
        lintFile(file, consoleOption, io, findings);
    io.out << findings.errors << " errors, " << findings.warnings << " warnings\n";
    return findings.errors > 0 ? Problems : Success;
}

} // namespace cli
