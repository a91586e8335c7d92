#include "HugePageWorth.h"

#include <algorithm>
#include <sys/stat.h>

namespace cli {

namespace {

// format and lint are not: they go through a file of the common shape as they read it.
constexpr const char* TreeBuildingCommands[] = {"merge", "merge-folder", "add-db", "dups", "import-cht"};

// The size of a regular file; 0 for anything else (a folder counts as small).
unsigned long long bytesOf(const std::string& argument)
{
    struct stat info {};
    if (::stat(argument.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return static_cast<unsigned long long>(info.st_size);
}

} // namespace

bool worthHugePages(const std::vector<std::string>& arguments)
{
    if (arguments.empty()
        || std::none_of(std::begin(TreeBuildingCommands), std::end(TreeBuildingCommands),
                        [&](const char* command) { return arguments.front() == command; }))
        return false;
    unsigned long long bytes = 0;
    for (auto argument = arguments.begin() + 1; argument != arguments.end(); ++argument)
        bytes += bytesOf(*argument);
    return bytes >= HugePageWorthBytes;
}

} // namespace cli
