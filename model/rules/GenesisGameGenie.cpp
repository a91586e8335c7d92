#include "GenesisGameGenie.h"

#include <cstdint>
#include <cstdio>

namespace model {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHJKLMNPRSTVWXYZ0123456789";

// The bits [low, low + count) of `bits`.
std::uint32_t bitField(std::uint64_t bits, int low, int count)
{
    return static_cast<std::uint32_t>((bits >> low) & ((std::uint64_t{1} << count) - 1));
}

} // namespace

std::optional<std::string> decodeGenesisGameGenie(std::string_view code)
{
    if (code.size() != 9 || code[4] != '-')
        return std::nullopt;
    // Each letter is five bits; the 40 bits, first letter highest, hold the value's low
    // byte, the address's middle byte, its high byte, the value's bits 12-8, its bits
    // 15-13 and the address's low byte.
    std::uint64_t bits = 0;
    for (std::size_t at = 0; at < code.size(); ++at) {
        if (at == 4)
            continue;
        const std::size_t letter = Alphabet.find(code[at]);
        if (letter == std::string_view::npos)
            return std::nullopt;
        bits = bits << 5 | letter;
    }
    const std::uint32_t address = bitField(bits, 16, 8) << 16 | bitField(bits, 24, 8) << 8 | bitField(bits, 0, 8);
    const std::uint32_t value = bitField(bits, 8, 3) << 13 | bitField(bits, 11, 5) << 8 | bitField(bits, 32, 8);
    char text[12];
    std::snprintf(text, sizeof text, "%06X:%04X", static_cast<unsigned>(address), static_cast<unsigned>(value));
    return std::string(text);
}

} // namespace model
