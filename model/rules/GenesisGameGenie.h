#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace model {

// A Mega Drive Game Genie code "ABCD-EFGH" (letters of ABCDEFGHJKLMNPRSTVWXYZ0123456789,
// upper case) decoded into the 24-bit ROM address and 16-bit value it patches, written
// "AAAAAA:VVVV"; nothing for anything else.
std::optional<std::string> decodeGenesisGameGenie(std::string_view code);

} // namespace model
