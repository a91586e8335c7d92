/*
 * Checks the hexadecimal shape of code lines and reads hex digits into a number.
 */
#include "HexCode.h"

namespace model {

bool isHexCode(std::string_view line, std::size_t addressDigits, std::size_t valueDigits)
{
    if (valueDigits == 0)
        return line.size() == addressDigits && isHexDigits(line);
    // With 4 and 2, "8000:A5" passes: it has size 7, a colon at index 4 and hex digits on both
    // sides.
    return line.size() == addressDigits + 1 + valueDigits && line[addressDigits] == ':'
           && isHexDigits(line.substr(0, addressDigits)) && isHexDigits(line.substr(addressDigits + 1));
}

std::uint32_t hexValue(std::string_view digits)
{
    std::uint32_t value = 0;
    // Each digit shifts the value four bits, so digits beyond eight push the high ones out of 32
    // bits.
    for (const char c : digits)
        value = value * 16 + static_cast<std::uint32_t>(hexDigitValue(c));
    return value;
}

} // namespace model
