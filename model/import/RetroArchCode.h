#pragma once

#include "CodeFormat.h"
#include "Hardware.h"
#include "ImportSkip.h"

#include <string>
#include <string_view>
#include <variant>

namespace model {

// A cheat's code as this console stores it: lines joined by ",", and the format the
// console's validator found.
struct ConvertedCode {
    std::string code;
    CodeFormat format = Formats::Raw;
};

// The code of a RetroArch cheat (pieces joined by "+") in this console's notation, or why
// it cannot be. Only notation changes, never a digit's meaning: letters are upper-cased,
// blanks dropped, the separator moved or inserted where the number of digits leaves no
// doubt (SFC, PCE and MK3 8 digits → 6:2, MD 10 → 6:4, GBA 12 → 8:4 and 16 → 8:8, FC 6 →
// 4:2), the GBA halves that "+" splits joined again, and Mega Drive Game Genie codes
// decoded. The result is accepted only when the console's validator accepts all of it.
std::variant<ConvertedCode, ImportSkip> convertRetroArchCode(Hardware hardware, std::string_view code);

} // namespace model
