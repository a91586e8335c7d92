#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace model {

// A game of a No-Intro DAT file: its name and the CRC32 of its (first) ROM, as written
// (eight hexadecimal digits), and the system the DAT is for, as its header names it
// ("Nintendo - Game Boy Color"; empty without a header).
struct DatGame {
    std::string name;
    std::string crc;
    std::string system = {};
};

// The games of a DAT file in clrmamepro's text form ("game ( name "..." ... rom ( ...
// crc XXXXXXXX ... ) )"), in file order; games without a ROM CRC are left out. Unbalanced
// parentheses or an unterminated string raise parse_error with the line.
std::vector<DatGame> parseNoIntroDat(std::string_view text);

// The same from a file; errors name it.
std::vector<DatGame> readNoIntroDat(const boost::filesystem::path& path);

} // namespace model
