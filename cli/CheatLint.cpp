/*
 * Checks one stored cheat code with a console's validator and turns the outcome into a lint
 * finding. It also keeps the tally of errors and warnings across findings. lintCheat validates
 * first, and only a valid code has its detected format compared with the stored one.
 */
#include "CheatLint.h"

#include "Formatted.h"

#include "CodeValidator.h"
#include "Diagnostic.h"
#include "Translation.h"

#include <algorithm>

namespace cli {

namespace {

// The first line of a validator's message, and how many lines follow it.
std::pair<std::string, long> firstMessage(const std::string& message)
{
    // Example: for "A\nB\nC\n", end is 1 and lines is 3, giving "A" and 2 more. For "A" with no
    // line feed, npos keeps the whole message and the count is 0.
    const std::size_t end = message.find('\n');
    const long lines = std::count(message.begin(), message.end(), '\n');
    return {message.substr(0, end), end == std::string::npos ? lines : lines - 1};
}

} // namespace

void LintCounts::add(const CheatFinding& finding)
{
    // Any severity other than "error" counts as a warning.
    if (std::string_view(finding.severity) == "error")
        ++errors;
    else
        ++warnings;
}

void LintCounts::add(const LintCounts& other)
{
    errors += other.errors;
    warnings += other.warnings;
}

std::string findingLine(const std::string& file, int line, const CheatFinding& finding, const std::string& path)
{
    return model::diagnosticText({file, line, finding.severity, finding.message, path}) + "\n";
}

std::optional<CheatFinding> lintCheat(model::Hardware console, std::string_view storedCode,
                                      model::CodeFormat storedFormat)
{
    const auto validator = model::makeValidator(console);
    if (!validator->validateStored(storedCode)) {
        const auto [message, more] = firstMessage(validator->message);
        // A single problem stands alone; otherwise the number of the other problems is appended in
        // the user's language.
        if (more == 0)
            return CheatFinding{"error", message};
        return CheatFinding{"error", message + formatted(model::translated(model::N_("（ほか %1% 件）")), more)};
    }
    // A valid code whose detected format matches the stored one gives no finding.
    if (validator->format == storedFormat)
        return std::nullopt;
    return CheatFinding{
        "warning", formatted(model::translated(
                                 model::N_("保存されているフォーマットは「%1%」ですが、コードは「%2%」として読めます")),
                             model::formatName(storedFormat), model::formatName(validator->format))};
}

} // namespace cli
