#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace model {

// True when `line` is exactly `addressDigits` hexadecimal digits, then, when
// `valueDigits` is not 0, a colon and `valueDigits` more (either case of A-F).
bool isHexCode(std::string_view line, std::size_t addressDigits, std::size_t valueDigits = 0);

// The value of one hexadecimal digit (either case), or -1 for any other character. Inline
// and by table: every code line of every cheat goes through it.
inline int hexDigitValue(char c)
{
    static constexpr auto values = [] {
        std::array<signed char, 256> table{};
        for (int i = 0; i < 256; ++i)
            table[static_cast<std::size_t>(i)] = static_cast<signed char>(i >= '0' && i <= '9'   ? i - '0'
                                                                          : i >= 'a' && i <= 'f' ? i - 'a' + 10
                                                                          : i >= 'A' && i <= 'F' ? i - 'A' + 10
                                                                                                 : -1);
        return table;
    }();
    return values[static_cast<unsigned char>(c)];
}

// Inline, as hexDigitValue: the code lines of a large file pass through it several times.
inline bool isHexDigits(std::string_view text)
{
    for (const char c : text) {
        if (hexDigitValue(c) < 0)
            return false;
    }
    return true;
}

// The value of up to eight hexadecimal digits (the caller checked them).
std::uint32_t hexValue(std::string_view digits);

} // namespace model
