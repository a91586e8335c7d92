/*
 * Runs cli::runCli in this process on string streams and returns its status and both outputs.
 */
#include "CliRunner.h"

#include "Command.h"

#include <sstream>

CliResult runCli(const std::vector<std::string>& arguments, const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    cli::Streams io{in, out, err};
    const int status = cli::runCli(arguments, io);
    return {status, out.str(), err.str()};
}
