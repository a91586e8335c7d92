/*
 * Reads a code from a named file or from standard input, turns CR LF line ends into LF, and runs
 * the validator of the console named by the first argument. A valid code prints its format name
 * and returns Success; any other code prints the validator's message, ending in a newline, and
 * returns Problems.
 */
#include "Command.h"
#include "ConsoleOption.h"
#include "Diagnostics.h"

#include "CodeValidator.h"
#include "FileContent.h"

#include <boost/algorithm/string/replace.hpp>

#include <istream>
#include <iterator>
#include <ostream>

namespace cli {

namespace {

std::string readInput(const std::string& source, std::istream& in)
{
    // A source of "-" reads all of standard input; it is also the default when no file argument is
    // given.
    if (source == "-")
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const model::FileContent content = model::readFileContent(source);
    return std::string(content.bytes.get(), content.size);
}

} // namespace

int runValidate(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, 2);
    const model::Hardware console = consoleFromKey(line.positional()[0]);
    const std::string source = line.positional().size() == 2 ? line.positional()[1] : "-";
    std::string code;
    try {
        code = readInput(source, io.in);
    } catch (...) {
        reportCurrentException(io.err, source);
        return Problems;
    }
    // The validator then sees only LF, so a file saved with CR LF validates as one saved with LF.
    boost::algorithm::replace_all(code, "\r\n", "\n");

    const auto validator = model::makeValidator(console);
    if (validator->validate(code)) {
        io.out << model::formatName(validator->format) << "\n";
        return Success;
    }
    io.out << validator->message;
    if (validator->message.back() != '\n')
        io.out << "\n";
    return Problems;
}

} // namespace cli
