#include "Command.h"
#include "CountText.h"
#include "ConsoleOption.h"
#include "Diagnostics.h"

#include "CodeFormat.h"
#include "CodeText.h"
#include "Diagnostic.h"
#include "TreeWalk.h"
#include "CodeValidator.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <utility>

namespace cli {

namespace {

struct Findings {
    long errors = 0;
    long warnings = 0;
};

// The first line of a validator's message, and how many lines follow it.
std::pair<std::string, long> firstMessage(const std::string& message)
{
    const std::size_t end = message.find('\n');
    const long lines = std::count(message.begin(), message.end(), '\n');
    return {message.substr(0, end), end == std::string::npos ? lines : lines - 1};
}

// Checks one cheat's stored code (its lines joined by ",") with the console's validator:
// one line for an invalid cheat (its first problem and how many more), one for a
// mislabelled one.
void lintCheat(const model::Node& cheat, model::Hardware console, const std::string& file, std::ostream& out,
               Findings& findings)
{
    const auto validator = model::makeValidator(console);
    const std::string path = cheat.path(model::MessagePathPartBytes);
    if (!validator->validate(model::codeLines(cheat.code))) {
        const auto [message, more] = firstMessage(validator->message);
        const std::string andMore = more > 0 ? " (" + std::to_string(more) + " more)" : "";
        out << model::diagnosticText({file, 0, "error", message + andMore, path}) << "\n";
        ++findings.errors;
    } else if (validator->format != cheat.format) {
        const std::string mislabel = "stored format \"" + std::string(model::formatName(cheat.format))
                                     + "\", code reads as \"" + std::string(model::formatName(validator->format))
                                     + "\"";
        out << model::diagnosticText({file, 0, "warning", mislabel, path}) << "\n";
        ++findings.warnings;
    }
}

void lintFile(const std::string& file, const std::optional<std::string>& consoleOption, Streams& io, Findings& findings)
{
    const std::optional<model::Hardware> console = consoleOf(file, consoleOption);
    const model::Node::Ptr root = readCodeFileReporting(file, io.err);
    if (!root) {
        ++findings.errors;
        return;
    }
    model::forEachCheat(*root,
                        [&](const model::Node::Ptr& cheat) { lintCheat(*cheat, *console, file, io.out, findings); });
}

} // namespace

int runLint(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, std::numeric_limits<std::size_t>::max());
    const std::optional<std::string> consoleOption = line.value("--console");
    if (consoleOption)
        consoleFromKey(*consoleOption);
    // A console that cannot be told is a usage error, as in every command, before any file.
    for (const std::string& file : line.positional())
        if (!consoleOf(file, consoleOption))
            throw usage_error("the console is not recognised from the name of " + file + "; name it with --console");
    Findings findings;
    for (const std::string& file : line.positional())
        lintFile(file, consoleOption, io, findings);
    io.out << countText(findings.errors, "error") << ", " << countText(findings.warnings, "warning")
           << " (one per cheat or file)\n";
    return findings.errors > 0 ? Problems : Success;
}

} // namespace cli
