#include "Command.h"
#include "Diagnostics.h"

namespace cli {

int runFormat(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, 1);
    const std::string& file = line.positional()[0];
    const model::Node::Ptr root = readCodeFileReporting(file, io.err);
    if (!root)
        return Problems;
    return writeCodeFileReporting(line.value("-o").value_or(file), *root, io.err) ? Success : Problems;
}

} // namespace cli
