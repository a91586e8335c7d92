#pragma once

#include <string>

namespace model {

// Code format index: Raw, GameShark, AR12, Game Genie, Action Replay/GameShark, CB, PAR.
using CodeFormat = int;
constexpr int CodeFormatCount = 7;

extern const char* const CodeFormatNames[CodeFormatCount];

// Index of the format with exactly this name; std::runtime_error "Unknown code format type."
// for any other name.
CodeFormat formatFromName(const std::string& name);
const char* formatName(CodeFormat index);

} // namespace model
