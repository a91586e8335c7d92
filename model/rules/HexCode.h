#pragma once

#include <cstdint>
#include <string_view>

namespace model {

// True when `line` is exactly `addressDigits` hexadecimal digits, then, when
// `valueDigits` is not 0, a colon and `valueDigits` more (either case of A-F).
bool isHexCode(std::string_view line, std::size_t addressDigits, std::size_t valueDigits = 0);

bool isHexDigits(std::string_view text);

// The value of one hexadecimal digit (either case), or -1 for any other character.
int hexDigitValue(char c);

// The value of up to eight hexadecimal digits (the caller checked them).
std::uint32_t hexValue(std::string_view digits);

} // namespace model
