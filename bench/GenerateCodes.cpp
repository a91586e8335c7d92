// Writes a large, deterministic code file in the writer's layout, for benchmarks:
//   quillet-generate OUT [--games N] [--versions N] [--cheats N] [--crc-base N] [--change-every N]
// Titles mix Japanese text with characters that need escaping; CRCs count up from
// --crc-base, so two files share CRCs exactly when their ranges overlap. --change-every K
// alters the code of every K-th cheat, to make a changed copy of a file.
#include "CodeFileWriter.h"
#include "CodeGenerator.h"

#include <iostream>
#include <string>

namespace {

struct Options {
    std::string out;
    bench::GeneratorOptions tree;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        long* target = argument == "--games"          ? &options.tree.games
                       : argument == "--versions"     ? &options.tree.versions
                       : argument == "--cheats"       ? &options.tree.cheats
                       : argument == "--crc-base"     ? &options.tree.crcBase
                       : argument == "--change-every" ? &options.tree.changeEvery
                                                      : nullptr;
        if (target && i + 1 < argc)
            *target = std::stol(argv[++i], nullptr, 0);
        else if (!target && options.out.empty() && argument[0] != '-')
            options.out = argument;
        else
            return false;
    }
    return !options.out.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: quillet-generate OUT [--games N] [--versions N] [--cheats N] [--crc-base N] "
                     "[--change-every N]\n";
        return 2;
    }
    model::writeCodeFile(options.out, *bench::generateCodes(options.tree));
    return 0;
}
