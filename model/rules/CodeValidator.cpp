/*
 * Turns a code text into trimmed, non-blank lines and refuses the code when it has none or more
 * than MaxCodeLines. Otherwise it passes the lines to the console's validateLines. The console
 * rules are built from the shared steps here. classifyLines or acceptOneShape clears message and
 * reports each rejected line, decideFormat picks the one format all lines share or reports a mix,
 * and finish sets valid from whether message stayed empty. makeValidator picks the console
 * subclass by index.
 */
#include "CodeValidator.h"

#include "ByteSearch.h"
#include "CodeText.h"
#include "ConsoleValidators.h"
#include "Translation.h"
#include "Utf.h"

#include <boost/format.hpp>

namespace model {

namespace {

// A wrong line is quoted in its message up to this length: far longer than any code line.
constexpr std::size_t MaxQuotedLineBytes = 64;

// The non-blank lines of a text, each without the whitespace around it; no more than
// `most` of them, since a code of more lines is refused whatever they hold.
std::vector<std::string_view> cleanLines(std::string_view code, bool commaSeparates, std::size_t most)
{
    constexpr std::size_t UsualMostLines = 8;
    std::vector<std::string_view> lines;
    lines.reserve(UsualMostLines);
    const char* const end = code.data() + code.size();
    // The loop stops once `most` lines are kept, so a huge text is not scanned past the first line
    // too many.
    for (const char* begin = code.data(); lines.size() < most;) {
        const char* const lineEnd = commaSeparates ? findAnyOf<'\n', ','>(begin, end) : findAnyOf<'\n'>(begin, end);
        // A stored code "A,,B" gives the pieces "A", "" and "B"; the blank one is dropped, which
        // leaves two lines.
        const std::string_view line = trimmedLine(std::string_view(begin, static_cast<std::size_t>(lineEnd - begin)));
        if (!line.empty())
            lines.push_back(line);
        // The last piece ends at `end`, and stepping past it would leave the text.
        if (lineEnd == end)
            break;
        begin = lineEnd + 1;
    }
    return lines;
}

} // namespace

bool CodeValidator::validate(std::string_view code)
{
    return validateSeparated(code, false);
}

bool CodeValidator::validateStored(std::string_view code)
{
    return validateSeparated(code, true);
}

bool CodeValidator::validateSeparated(std::string_view code, bool commaSeparates)
{
    // One line more than the limit is asked for, so 121 kept lines prove the code too long without
    // counting the rest.
    const std::vector<std::string_view> lines = cleanLines(code, commaSeparates, MaxCodeLines + 1);
    if (lines.size() > static_cast<std::size_t>(MaxCodeLines)) {
        message = translated(N_("コードの最大行数を超えています。"));
        return false;
    }
    // This is checked after the length test, so validateSeparated never hands an empty list to a
    // console rule.
    if (lines.empty()) {
        message = translated(N_("コードが入力されていません。"));
        return false;
    }
    return validateLines(lines);
}

void CodeValidator::report(const std::string& text)
{
    message += text;
    message += '\n';
}

CodeValidator::Candidates CodeValidator::classifyLines(const std::vector<std::string_view>& lines, Classifier classify)
{
    message.clear();
    Candidates candidates;
    for (const std::string_view line : lines) {
        if (const std::optional<CodeFormat> candidate = classify(line))
            candidates.set(static_cast<std::size_t>(*candidate));
        else
            reportWrongLine(line);
    }
    return candidates;
}

bool CodeValidator::acceptOneShape(const std::vector<std::string_view>& lines, LineTest test, CodeFormat only)
{
    message.clear();
    for (const std::string_view line : lines)
        if (!test(line))
            reportWrongLine(line);
    // The format is set even when lines fail; valid still turns false through finish.
    format = only;
    return finish();
}

void CodeValidator::reportWrongLine(std::string_view line)
{
    report((boost::format(translated(N_("'%s' コードが間違っています。"))) % cutText(line, MaxQuotedLineBytes)).str());
}

void CodeValidator::decideFormat(Candidates candidates, std::initializer_list<CodeFormat> order,
                                 const char* mixedMessage)
{
    for (const CodeFormat choice : order) {
        // This is true when every candidate is `choice` or there are none. FC lines of both the
        // Raw and the PAR shape fit no choice, so the mix is reported.
        if ((candidates & ~Candidates().set(static_cast<std::size_t>(choice))).none()) {
            format = choice;
            return;
        }
    }
    report(translated(mixedMessage));
}

bool CodeValidator::finish()
{
    valid = message.empty();
    return valid;
}

std::unique_ptr<CodeValidator> makeValidator(Hardware hardware)
{
    switch (hardware) {
    case 0: return std::make_unique<CodeValidatorFC>();
    case 1: return std::make_unique<CodeValidatorSFC>();
    case 2: return std::make_unique<CodeValidatorPce>();
    case 3: return std::make_unique<CodeValidatorMD>();
    case 4: return std::make_unique<CodeValidatorGba>();
    case 5: return std::make_unique<CodeValidatorGB>();
    case 6: return std::make_unique<CodeValidatorMk3>();
    default: return nullptr;
    }
}

} // namespace model
