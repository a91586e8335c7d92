#include "Command.h"
#include "EditedCodeFile.h"

namespace cli {

int runFormat(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, 1);
    const EditedCodeFile file(line.positional()[0], io.err);
    if (!file.root())
        return Problems;
    return writeCodeFilesReporting({file.writeTo(line.value("-o"), line.flag("--force"))}, io.err) ? Success : Problems;
}

} // namespace cli
