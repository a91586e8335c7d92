// Writes a large, deterministic code file in the writer's layout, for benchmarks:
//   quillet-generate OUT [--games N] [--versions N] [--cheats N] [--crc-base N] [--change-every N]
// Titles mix Japanese text with characters that need escaping; CRCs count up from
// --crc-base, so two files share CRCs exactly when their ranges overlap. --change-every K
// alters the code of every K-th cheat, to make a changed copy of a file.
#include "CodeFileWriter.h"
#include "Node.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct Options {
    std::string out;
    long games = 5000;
    long versions = 4;
    long cheats = 30;
    long crcBase = 0x10000000;
    long changeEvery = 0;
};

// A small fixed generator, so the files are the same on every machine.
class Random {
public:
    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint32_t>(state_);
    }
    std::uint32_t below(std::uint32_t bound) { return next() % bound; }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

const char* const Words[] = {"スーパー", "冒険", "Quest", "Racer", "伝説", "Rock & Roll", "<Ultra>", "\"Mega\"",
                             "It's", "ドラゴン", "Kart", "忍者", "Puzzle", "星", "Island"};
const char* const CheatNames[] = {"無限ライフ", "Infinite lives", "Max money", "全アイテム", "Moon jump",
                                  "Level select", "タイム停止", "Invincible & fast"};
const char* const Hackers[] = {"Ann", "Bob", "ちゃん", "K&R", "", "Zed"};

std::string hex(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string codeFor(Random& random, long changed)
{
    std::string code;
    const int lines = 1 + static_cast<int>(random.below(3));
    for (int line = 0; line < lines; ++line) {
        if (line > 0)
            code += ",";
        code += hex(0x02000000 + random.below(0x40000), 8) + ":" + hex(random.below(0x100) + changed, 8);
    }
    return code;
}

model::Node::Ptr generate(const Options& options)
{
    Random random;
    auto root = std::make_shared<model::Node>(model::NodeType::Root);
    long cheatNumber = 0;
    for (long g = 0; g < options.games; ++g) {
        const std::string title = std::string(Words[random.below(15)]) + " " + Words[random.below(15)] + " "
            + std::to_string(g);
        model::Node::Ptr game = model::makeGame(title);
        root->appendChild(game);
        for (long v = 0; v < options.versions; ++v) {
            const auto crc = static_cast<std::uint32_t>(options.crcBase + g * options.versions + v);
            model::Node::Ptr version = model::makeVersion(hex(crc, 8), v == 0 ? "" : "(Rev " + std::to_string(v) + ")");
            game->appendChild(version);
            for (long c = 0; c < options.cheats; ++c, ++cheatNumber) {
                const bool change = options.changeEvery > 0 && cheatNumber % options.changeEvery == 0;
                model::Node::Ptr cheat = model::makeCheat(
                    std::string(CheatNames[random.below(8)]) + " " + std::to_string(c), Hackers[random.below(6)]);
                cheat->code = codeFor(random, change ? 1 : 0);
                cheat->format = 2;
                version->appendChild(cheat);
            }
        }
    }
    return root;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        long* target = argument == "--games" ? &options.games
            : argument == "--versions"       ? &options.versions
            : argument == "--cheats"         ? &options.cheats
            : argument == "--crc-base"       ? &options.crcBase
            : argument == "--change-every"   ? &options.changeEvery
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
    model::writeCodeFile(options.out, *generate(options));
    return 0;
}
