#pragma once

#include "NoIntroDat.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace model {

// Finds the ROM CRC of a game named like a RetroArch cheat file in No-Intro DAT games.
// A name that equals a DAT name takes that game's CRC. Otherwise both names are compared
// by their match key (see datMatchKey); a key that several DAT games with different CRCs
// share matches nothing, so no CRC is ever guessed.
class DatCrcIndex {
public:
    DatCrcIndex() = default;
    explicit DatCrcIndex(const std::vector<DatGame>& games);

    void add(const std::vector<DatGame>& games);
    // The CRC (eight hexadecimal digits, upper case), or empty when none matches.
    std::string crcOf(std::string_view name) const;
    bool empty() const { return exact_.empty(); }

private:
    std::unordered_map<std::string, std::string> exact_;
    // An empty CRC marks a key shared by different ROMs.
    std::unordered_map<std::string, std::string> byKey_;
};

// A name as the index compares it when it does not match exactly: trailing tags that name
// a cheat device or a cheat file rather than the ROM ("(Game Genie)", "(Action Replay)",
// "(Pro Action Replay)", "(GameShark)", "(Code Breaker)", "(Xploder)", "(Rumbles)",
// "(diff)") are removed, as are language tags like "(En)" or "(En,Fr,De)" anywhere;
// ASCII letters are lower-cased; every run of other ASCII characters but digits becomes
// one blank, none at either end.
std::string datMatchKey(std::string_view name);

} // namespace model
