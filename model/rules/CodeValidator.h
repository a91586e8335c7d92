#pragma once

#include "CodeFormat.h"
#include "Hardware.h"

#include <bitset>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

constexpr int MaxCodeLines = 120;

// Decides whether a cheat's code is acceptable for a console and which code format it is
// written in. Made for one check: call validate() once, read the result, destroy it.
// Never throws for any input.
class CodeValidator {
public:
    virtual ~CodeValidator() = default;

    // `code` holds the code lines separated by "\n"; blank lines and the whitespace
    // around each line do not count. True when the code is acceptable.
    bool validate(std::string_view code);
    // The same for a code as a file stores it: "," separates lines too.
    bool validateStored(std::string_view code);

    // Checks trimmed, non-blank lines (at most MaxCodeLines): replaces message, sets valid
    // and, when the console's rule finds one, format.
    virtual bool validateLines(const std::vector<std::string_view>& lines) = 0;

    bool valid = false;
    std::string message; // UTF-8; every per-line and mixed-code message ends in "\n"
    CodeFormat format = Formats::Raw;

protected:
    using Classifier = std::optional<CodeFormat> (*)(std::string_view line);

    // The formats lines were found in, each once.
    using Candidates = std::bitset<CodeFormatCount>;

    // Starts a check: the candidate formats of the lines `classify` accepts; each line it
    // rejects is reported.
    Candidates classifyLines(const std::vector<std::string_view>& lines, Classifier classify);
    // Sets format to the first of `order` that every candidate has (the first of `order`
    // when there are none); otherwise reports `mixedMessage`.
    void decideFormat(Candidates candidates, std::initializer_list<CodeFormat> order, const char* mixedMessage);
    // Ends a check: valid exactly when nothing was reported.
    bool finish();

    using LineTest = bool (*)(std::string_view line);
    // A whole check for consoles of one code shape: every line must pass `test`, and the
    // code is always of format `only`.
    bool acceptOneShape(const std::vector<std::string_view>& lines, LineTest test, CodeFormat only);

private:
    bool validateSeparated(std::string_view code, bool commaSeparates);
    void report(const std::string& text);
    void reportWrongLine(std::string_view line);
};

// The validator of a console, or an empty pointer for anything but the seven consoles.
std::unique_ptr<CodeValidator> makeValidator(Hardware hardware);

} // namespace model
