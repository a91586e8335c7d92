#include "Command.h"
#include "Diagnostics.h"

#include "HugePageHeap.h"
#include "Translation.h"

#include <iostream>

int main(int argc, char** argv)
{
    startup::useHugePageHeap(argv);
    model::useUserLanguage();
    cli::keepTreesUntilExit();
    std::ios::sync_with_stdio(false);
    cli::Streams io{std::cin, std::cout, std::cerr};
    const int status = cli::runCli(std::vector<std::string>(argv + 1, argv + argc), io);
    std::cout.flush();
    return std::cout ? status : cli::Problems;
}
