#include "CodeValidator.h"

#include "CodeText.h"
#include "ConsoleValidators.h"
#include "Translation.h"
#include "Utf.h"

#include <boost/format.hpp>

#include <algorithm>

namespace model {

namespace {

// A wrong line is quoted in its message up to this length: far longer than any code line.
constexpr std::size_t MaxQuotedLineBytes = 64;

// The non-blank lines of a text, each without the whitespace around it; no more than
// `most` of them, since a code of more lines is refused whatever they hold.
std::vector<std::string> cleanLines(const std::string& code, std::size_t most)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin <= code.size() && lines.size() < most) {
        std::size_t end = code.find('\n', begin);
        if (end == std::string::npos)
            end = code.size();
        std::string line(trimmedLine(std::string_view(code).substr(begin, end - begin)));
        if (!line.empty())
            lines.push_back(std::move(line));
        begin = end + 1;
    }
    return lines;
}

} // namespace

bool CodeValidator::validate(const std::string& code)
{
    std::vector<std::string> lines = cleanLines(code, MaxCodeLines + 1);
    if (lines.size() > static_cast<std::size_t>(MaxCodeLines)) {
        message = translated(N_("コードの最大行数を超えています。"));
        return false;
    }
    if (lines.empty()) {
        message = translated(N_("コードが入力されていません。"));
        return false;
    }
    return validateLines(std::move(lines));
}

void CodeValidator::report(const std::string& text)
{
    message += text;
    message += '\n';
}

std::vector<CodeFormat> CodeValidator::classifyLines(const std::vector<std::string>& lines, Classifier classify)
{
    message.clear();
    std::vector<CodeFormat> candidates;
    for (const std::string& line : lines) {
        if (const std::optional<CodeFormat> candidate = classify(line))
            candidates.push_back(*candidate);
        else
            reportWrongLine(line);
    }
    return candidates;
}

bool CodeValidator::acceptOneShape(const std::vector<std::string>& lines, LineTest test, CodeFormat only)
{
    message.clear();
    for (const std::string& line : lines)
        if (!test(line))
            reportWrongLine(line);
    format = only;
    return finish();
}

void CodeValidator::reportWrongLine(const std::string& line)
{
    report((boost::format(translated(N_("'%s' コードが間違っています。"))) % cutText(line, MaxQuotedLineBytes)).str());
}

void CodeValidator::decideFormat(const std::vector<CodeFormat>& candidates, std::initializer_list<CodeFormat> order,
                                 const char* mixedMessage)
{
    for (const CodeFormat choice : order) {
        if (std::all_of(candidates.begin(), candidates.end(),
                        [&](CodeFormat candidate) { return candidate == choice; })) {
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
