#pragma once

#include <string_view>

// The words of the code file format, for every reader and writer of it. Each is the
// start of a zero-terminated literal, so `data()` may be passed where a C string is
// wanted.
namespace model::vocabulary {

constexpr std::string_view Database = "database";
constexpr std::string_view Game = "game";
constexpr std::string_view Version = "version";
constexpr std::string_view Cheat = "cheat";

constexpr std::string_view FormatVersionAttribute = "fmtver";
constexpr std::string_view FormatVersion = "1.0";
constexpr std::string_view Title = "title"; // of a game, and the region of a version
constexpr std::string_view Crc = "CRC";
constexpr std::string_view CodeCount = "codeCount";
constexpr std::string_view Format = "format";
constexpr std::string_view Hacker = "hacker";
constexpr std::string_view Name = "name";

} // namespace model::vocabulary
