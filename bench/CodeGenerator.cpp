/*
 * Builds a tree of games, versions and cheats from one fixed xorshift sequence, so the same
 * options give the same tree on every machine. generateCodes draws titles, hackers and codes from
 * a single Random in a fixed order of calls. changeEvery only adds to values and never changes how
 * many numbers are drawn, so a changed copy keeps every title, hacker and address of the unchanged
 * one.
 */
#include "CodeGenerator.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace bench {

namespace {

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
    // Bound must be nonzero; each call site passes the size of its table or range.
    std::uint32_t below(std::uint32_t bound) { return next() % bound; }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

const char* const Words[] = {"スーパー", "冒険",     "Quest", "Racer", "伝説",   "Rock & Roll", "<Ultra>", "\"Mega\"",
                             "It's",     "ドラゴン", "Kart",  "忍者",  "Puzzle", "星",          "Island"};
const char* const CheatNames[] = {"無限ライフ", "Infinite lives", "Max money",  "全アイテム",
                                  "Moon jump",  "Level select",   "タイム停止", "Invincible & fast"};
const char* const Hackers[] = {"Ann", "Bob", "ちゃん", "K&R", "", "Zed"};

std::string hex(std::uint32_t value, int digits)
{
    char text[16];
    // Zero-padded upper-case hex; 16 bytes hold eight digits and the terminator.
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string codeFor(Random& random, long changed)
{
    std::string code;
    // One to three address:value pairs, joined by commas, e.g. two pairs when below(3) yields 1.
    const int lines = 1 + static_cast<int>(random.below(3));
    for (int line = 0; line < lines; ++line) {
        if (line > 0)
            code += ",";
        code += hex(0x02000000 + random.below(0x40000), 8) + ":" + hex(random.below(0x100) + changed, 8);
    }
    return code;
}

} // namespace

model::Node::Ptr generateCodes(const GeneratorOptions& options)
{
    Random random;
    auto root = std::make_shared<model::Node>(model::NodeType::Root);
    long cheatNumber = 0;
    for (long g = 0; g < options.games; ++g) {
        const std::string title =
            std::string(Words[random.below(15)]) + " " + Words[random.below(15)] + " " + std::to_string(g);
        model::Node::Ptr game = model::makeGame(title);
        root->appendChild(game);
        for (long v = 0; v < options.versions; ++v) {
            // e.g. crcBase 0x10000000, versions 4, game 2, version 1 gives 0x10000009; games ×
            // versions consecutive CRCs in all.
            const auto crc = static_cast<std::uint32_t>(options.crcBase + g * options.versions + v);
            model::Node::Ptr version = model::makeVersion(hex(crc, 8), v == 0 ? "" : "(Rev " + std::to_string(v) + ")");
            game->appendChild(version);
            for (long c = 0; c < options.cheats; ++c, ++cheatNumber) {
                // cheatNumber runs across all versions, so changeEvery 10 marks cheats 0, 10, 20
                // and so on of the whole tree.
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

} // namespace bench
