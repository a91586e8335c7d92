#include "Command.h"
#include "ConsoleOption.h"
#include "Diagnostics.h"
#include "NodeLines.h"
#include "Wording.h"

#include "CodeFormat.h"
#include "CodeText.h"
#include "CodeValidator.h"
#include "Diagnostic.h"
#include "TreeWalk.h"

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
// mislabelled one, each at the line where the cheat starts.
void lintCheat(const model::Node& cheat, model::Hardware console, const model::Diagnostic& where, std::ostream& out,
               Findings& findings)
{
    const auto validator = model::makeValidator(console);
    model::Diagnostic finding = where;
    finding.path = cheat.path(model::MessagePathPartBytes);
    if (!validator->validate(model::codeLines(cheat.code))) {
        const auto [message, more] = firstMessage(validator->message);
        finding.message = message;
        if (more > 0)
            finding.message += formatted(model::translated(model::N_("（ほか %1% 件）")), more);
        ++findings.errors;
    } else if (validator->format != cheat.format) {
        finding.severity = "warning";
        finding.message = formatted(
            model::translated(model::N_("保存されているフォーマットは「%1%」ですが、コードは「%2%」として読めます")),
            model::formatName(cheat.format), model::formatName(validator->format));
        ++findings.warnings;
    } else {
        return;
    }
    out << model::diagnosticText(finding) << "\n";
}

void lintFile(const std::string& file, model::Hardware console, Streams& io, Findings& findings)
{
    const model::Node::Ptr root = readCodeFileReporting(file, io.err);
    if (!root) {
        ++findings.errors;
        return;
    }
    const std::vector<int> lines = nodeLinesOf(file, *root);
    std::size_t index = 0;
    model::forEachNodeBelow(*root, [&](const model::Node& node) {
        if (node.type == model::NodeType::Cheat)
            lintCheat(node, console, {file, lines.empty() ? 0 : lines[index], "error", {}, {}}, io.out, findings);
        ++index;
    });
}

} // namespace

int runLint(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, std::numeric_limits<std::size_t>::max());
    const std::optional<std::string> consoleOption = line.value("--console");
    // A console that cannot be told is a usage error, before any file is read.
    std::vector<model::Hardware> consoles;
    for (const std::string& file : line.positional())
        consoles.push_back(consoleOf(file, consoleOption));
    Findings findings;
    for (std::size_t i = 0; i < consoles.size(); ++i)
        lintFile(line.positional()[i], consoles[i], io, findings);
    io.out << say({model::N_("%1%（チートかファイルごとに 1 件）"), "%1% (one per cheat or file)"},
                  listText({countText(findings.errors, nouns::Error), countText(findings.warnings, nouns::Warning)}))
           << "\n";
    return findings.errors > 0 ? Problems : Success;
}

} // namespace cli
