#include "Command.h"
#include "EditedCodeFile.h"

#include "CodeFileRewrite.h"
#include "Exceptions.h"
#include "FileLock.h"

#include <optional>
#include <string>

namespace cli {

namespace {

// A file of the common shape is written again as it is read, without its tree. Nothing
// when it is of another shape or that way failed: reading the tree then does the work and
// reports what fails, as it always did. A changed target or a lock that stayed busy is
// reported at once rather than met again.
std::optional<int> rewriteAsRead(const std::string& file, const std::optional<std::string>& out, bool force,
                                 std::ostream& err)
{
    const model::FileLock lock(file);
    try {
        if (model::rewriteCommonCodeFile(file, out.value_or(file), writesBack(file, out) && !force))
            return Success;
    } catch (const model::changed_error&) {
        reportCurrentWriteError(err, out.value_or(file));
        return Problems;
    } catch (const model::lock_error&) {
        reportCurrentWriteError(err, out.value_or(file));
        return Problems;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

int runFormat(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, 1);
    const std::string& file = line.positional()[0];
    const std::optional<std::string> out = line.value("-o");
    if (const std::optional<int> status = rewriteAsRead(file, out, line.flag("--force"), io.err))
        return *status;
    const EditedCodeFile edited(file, io.err);
    if (!edited.root())
        return Problems;
    return writeCodeFilesReporting({edited.writeTo(out, line.flag("--force"))}, io.err) ? Success : Problems;
}

} // namespace cli
