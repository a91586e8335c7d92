#pragma once

#include "CodeFormat.h"
#include "Hardware.h"

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// What lint says of one cheat, whether it was read into a tree or streamed.
struct CheatFinding {
    const char* severity; // "error" or "warning"
    std::string message;
};

// How many errors and warnings lint found.
struct LintCounts {
    long errors = 0;
    long warnings = 0;

    void add(const CheatFinding& finding);
    void add(const LintCounts& other);
};

// The finding as lint prints it: "FILE:LINE: error: MESSAGE [PATH]" and a line feed.
std::string findingLine(const std::string& file, int line, const CheatFinding& finding, const std::string& path);

// An invalid code is an error (its first problem and how many more), a valid code that
// reads as another format than the stored one a warning; nothing for a good cheat.
// `storedCode` is the code as the file holds it, its lines joined by ",".
std::optional<CheatFinding> lintCheat(model::Hardware console, std::string_view storedCode,
                                      model::CodeFormat storedFormat);

} // namespace cli
