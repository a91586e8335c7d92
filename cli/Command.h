#pragma once

#include "CommandLine.h"

#include <cstddef>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace cli {

enum ExitStatus { Success = 0, Problems = 1, Usage = 2 };

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// One subcommand of quillet-cli.
struct Command {
    const char* name;
    const char* synopsis;
    const char* summary;
    std::set<std::string> valueOptions;
    std::set<std::string> flagOptions;
    std::set<std::string> listOptions;
    int (*run)(const CommandLine& line, Streams& io);
};

// Raises usage_error unless the command got between `least` and `most` positional arguments.
void requirePositional(const CommandLine& line, std::size_t least, std::size_t most);

int runCheck(const CommandLine& line, Streams& io);
int runFormat(const CommandLine& line, Streams& io);
int runValidate(const CommandLine& line, Streams& io);
int runLint(const CommandLine& line, Streams& io);
int runMerge(const CommandLine& line, Streams& io);
int runMergeFolder(const CommandLine& line, Streams& io);
int runAddDb(const CommandLine& line, Streams& io);
int runDups(const CommandLine& line, Streams& io);
int runImportCht(const CommandLine& line, Streams& io);
int runExportCht(const CommandLine& line, Streams& io);

const std::vector<Command>& commands();

// The whole tool: `arguments` are what follows the program name. Returns the exit status.
int runCli(const std::vector<std::string>& arguments, Streams& io);

} // namespace cli
