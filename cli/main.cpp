/*
 * Starts the command-line tool: switches to a huge-page heap when the arguments call for it, loads
 * the user's language, and runs the command. It returns Problems instead of the command's status
 * when writing to standard output failed.
 */
#include "Command.h"
#include "Diagnostics.h"
#include "HugePageWorth.h"

#include "HugePageHeap.h"
#include "Translation.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (cli::worthHugePages(arguments))
        startup::useHugePageHeap(argv);
    model::useUserLanguage();
    cli::keepTreesUntilExit();
    std::ios::sync_with_stdio(false);
    cli::Streams io{std::cin, std::cout, std::cerr};
    const int status = cli::runCli(arguments, io);
    std::cout.flush();
    return std::cout ? status : cli::Problems;
}
