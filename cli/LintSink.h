#pragma once

#include "CheatLint.h"

#include "CommonCodeFileReader.h"
#include "Hardware.h"

#include <cstddef>
#include <string>

namespace cli {

// Lints each cheat as the fast reader hands it on, with no tree: the findings, each at
// the line where its cheat starts, gather in `output` until the whole file has been read,
// since a file the fast reader gives up on is linted again through the tree.
class LintSink : public model::CommonShapeSink {
public:
    // `text` is where the reader starts.
    LintSink(model::Hardware console, std::string file, const char* text);

    void game(std::string_view title) override;
    void version(std::string_view crc, std::string_view title) override;
    void cheatStarts(const char* position) override;
    void textLeaves(const char* from) override;
    void textResumes(const char* to) override;
    bool cheat(std::string_view name, std::string_view hacker, model::CodeFormat format, std::string_view code,
               std::string_view asWritten) override;

    std::string output;
    LintCounts counts;

private:
    const model::Hardware console_;
    const std::string file_;
    // The line of `counted_`; lines are counted on from there as the reader goes.
    const char* counted_;
    int line_ = 1;
    std::string gamePath_; // "/GAME", cut as a message shows it
    std::string versionPath_; // "/GAME/VERSION/"
    std::size_t cheatsOfVersion_ = 0;
};

} // namespace cli
