#include "CheatLint.h"
#include "Command.h"
#include "ConsoleOption.h"
#include "Diagnostics.h"
#include "LintSink.h"
#include "NodeLines.h"
#include "Wording.h"

#include "CommonCodeFileReader.h"
#include "CommonShapeParts.h"
#include "FileWindow.h"
#include "InPlaceBackup.h"
#include "TreeWalk.h"

#include <limits>
#include <ostream>

namespace cli {

namespace {

// A file of the common shape is linted as it is read, with no tree: a large one in
// parts side by side, as check reads it. False when it is of another shape or cannot be
// read, which the tree reader then reports.
bool lintStreaming(const std::string& file, model::Hardware console, Streams& io, LintCounts& counts)
{
    try {
        model::resolveInterruptedWrite(file);
        if (const std::optional<model::CommonShapeParts> parts = model::CommonShapeParts::split(file)) {
            std::vector<LintSink> sinks(parts->count(), LintSink(console, file));
            if (parts->read([&sinks](std::size_t part, auto) -> model::CommonShapeSink& { return sinks[part]; })) {
                int linesBefore = 0;
                for (const LintSink& sink : sinks) {
                    sink.writeFindings(io.out, linesBefore);
                    linesBefore += sink.linesRead();
                    counts.add(sink.counts);
                }
                return true;
            }
        }
        // Through a small window that moves on: no memory of the file's size.
        model::FileWindow window(file);
        LintSink sink(console, file);
        if (!model::readCommonShape(window, sink))
            return false;
        sink.writeFindings(io.out);
        counts.add(sink.counts);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Any other file goes through the tree, each finding at the line where its cheat starts.
void lintTree(const std::string& file, model::Hardware console, Streams& io, LintCounts& counts)
{
    const model::Node::Ptr root = readCodeFileReporting(file, io.err);
    if (!root) {
        ++counts.errors;
        return;
    }
    const std::vector<int> lines = nodeLinesOf(file, *root);
    std::size_t index = 0;
    model::forEachNodeBelow(*root, [&](const model::Node& node) {
        const int line = lines.empty() ? 0 : lines[index++];
        if (node.type != model::NodeType::Cheat)
            return;
        const std::optional<CheatFinding> finding = lintCheat(console, node.code, node.format);
        if (!finding)
            return;
        io.out << findingLine(file, line, *finding, node.path(model::MessagePathPartBytes));
        counts.add(*finding);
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
    LintCounts counts;
    for (std::size_t i = 0; i < consoles.size(); ++i)
        if (!lintStreaming(line.positional()[i], consoles[i], io, counts))
            lintTree(line.positional()[i], consoles[i], io, counts);
    io.out << say({model::N_("%1%（チートかファイルごとに 1 件）"), "%1% (one per cheat or file)"},
                  listText({countText(counts.errors, nouns::Error), countText(counts.warnings, nouns::Warning)}))
           << "\n";
    return counts.errors > 0 ? Problems : Success;
}

} // namespace cli
