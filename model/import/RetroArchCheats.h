#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace model {

// One cheat of a RetroArch .cht file: its number K, "cheatK_desc", "cheatK_code" (the
// code pieces joined by "+") and "cheatK_enable".
struct RetroArchCheat {
    long index = 0;
    std::string description;
    std::string code;
    bool enabled = false;
};

// A line of a .cht file that is not "key = value", left out.
struct StrayLine {
    int line = 0;
    std::string message;
};

// The cheats of a .cht text in the order of their numbers. Lines are "key = value",
// the value bare or in double quotes with backslash escapes (a quote left open runs to
// the end of the line); blank lines and "#" comments are skipped, other keys ignored, a
// byte order mark and CR LF tolerated. A "cheats = N" that disagrees with the entries
// does not matter. A line without "=" or without a key raises parse_error with its line;
// given `stray`, such lines of a text that has cheats are listed there and left out
// instead (a description broken by a raw line feed, say).
std::vector<RetroArchCheat> parseRetroArchCheats(std::string_view text, std::vector<StrayLine>* stray = nullptr);

// The same from a file; errors name it (stream_error, or parse_error with `file`).
std::vector<RetroArchCheat> readRetroArchCheats(const boost::filesystem::path& path,
                                                std::vector<StrayLine>* stray = nullptr);

} // namespace model
