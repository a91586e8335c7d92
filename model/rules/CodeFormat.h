#pragma once

#include <string>
#include <string_view>

namespace model {

// Code format index: Raw, GameShark, AR12, Game Genie, Action Replay/GameShark, CB, PAR.
using CodeFormat = int;
constexpr int CodeFormatCount = 7;

// Each is the start of a zero-terminated literal.
inline constexpr std::string_view CodeFormatNames[CodeFormatCount] = {
    "Raw", "GameShark", "AR12", "Game Genie", "Action Replay/GameShark", "CB", "PAR",
};

// The indices by name.
namespace Formats {
constexpr CodeFormat Raw = 0;
constexpr CodeFormat GameShark = 1;
constexpr CodeFormat AR12 = 2;
constexpr CodeFormat GameGenie = 3;
constexpr CodeFormat ActionReplay = 4;
constexpr CodeFormat CB = 5;
constexpr CodeFormat PAR = 6;
} // namespace Formats

// Index of the format with exactly this name; std::runtime_error "Unknown code format type."
// for any other name.
CodeFormat formatFromName(std::string_view name);
std::string_view formatName(CodeFormat index);

} // namespace model
