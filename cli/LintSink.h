#pragma once

#include "CheatLint.h"

#include "CommonCodeFileReader.h"
#include "Hardware.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Lints each cheat as the fast reader hands it on, with no tree: the findings, each at
// the line where its cheat starts, are kept until the whole file has been read, since a
// file the fast reader gives up on is linted again through the tree.
class LintSink : public model::CommonShapeSink {
public:
    LintSink(model::Hardware console, std::string file);

    void game(std::string_view title) override;
    void version(std::string_view crc, std::string_view title) override;
    void cheatStarts(const char* position) override;
    void textLeaves(const char* from) override;
    void textResumes(const char* to) override;
    bool cheat(std::string_view name, std::string_view hacker, model::CodeFormat format, std::string_view code,
               std::string_view asWritten) override;

    // Prints the findings, their lines counted on from `linesBefore`: the lines of the
    // file before the text this sink was handed.
    void writeFindings(std::ostream& out, int linesBefore = 0) const;
    // The lines this sink was handed, up to where the reader ended.
    int linesRead() const { return line_ - 1; }

    LintCounts counts;

private:
    struct Finding {
        int line;
        CheatFinding finding;
        std::string path;
    };

    const model::Hardware console_;
    const std::string file_;
    // The line of `counted_`; lines are counted on from there as the reader goes.
    const char* counted_ = nullptr;
    int line_ = 1;
    std::string gamePath_; // "/GAME", cut as a message shows it
    std::string versionPath_; // "/GAME/VERSION/"
    std::size_t cheatsOfVersion_ = 0;
    std::vector<Finding> findings_;
};

} // namespace cli
