#pragma once

#include "NoIntroDat.h"
#include "RegionedName.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace model {

// What a name matched in the DAT games: one ROM's CRC, none, or several ROMs (which
// gives no CRC: a cheat on the wrong ROM is worse than none).
struct DatMatch {
    enum class Kind { One, None, Several };
    Kind kind = Kind::None;
    std::string crc; // eight hexadecimal digits, upper case, for One
    std::string name; // the DAT's name of that ROM, for One
    std::string system = {}; // the system of that DAT, for candidates
};

// Finds the ROM CRC of a game named like a RetroArch cheat file in No-Intro DAT games,
// system by system (each DAT is one system). In a system, a name that equals a DAT name
// takes that game's CRC (the first entry of that name: one DAT may list a game's ROM
// twice); otherwise both names are compared by their match key (see datMatchKey), and a
// key that several differently named games of different CRCs share matches several ROMs;
// otherwise by region: the ROMs of the same title and tags (see RegionedName) whose
// region tag lists every region of the name ("Bonanza Bros. (Europe)" is
// "Bonanza Bros. (Europe, Brazil) (En)"). The first rule that finds anything decides.
// A name is looked up in its own system first, when it has one the DATs know; then in
// all of them, where one name found in several systems with different CRCs matches
// several ROMs. The order in which DATs are added changes nothing.
class DatCrcIndex {
public:
    DatCrcIndex() = default;
    explicit DatCrcIndex(const std::vector<DatGame>& games);

    void add(const std::vector<DatGame>& games);
    DatMatch match(std::string_view name, std::string_view system = {}) const;
    // The ROM of that CRC (upper case), named as the first DAT that has it names it.
    DatMatch matchCrc(const std::string& crc) const;
    // The ROMs a user may choose from for a name that matches no single ROM: those whose
    // title is the name's (see fileTitleKeys), else those whose main title is, in DAT
    // order, one per DAT name and CRC; in the name's own system when it has any there.
    std::vector<DatMatch> candidates(std::string_view name, std::string_view system = {}) const;
    bool empty() const { return systems_.empty(); }

private:
    struct Keyed {
        std::string name; // the first DAT name of the key
        std::string crc;
        bool shared = false;
    };
    struct Regional {
        std::set<std::string> regions;
        std::string name;
        std::string crc;
    };
    using TitleTable = std::unordered_map<std::string, std::vector<std::size_t>>; // key → index in roms
    struct System {
        std::vector<DatMatch> roms; // the first entry of each name, in DAT order
        TitleTable byTitle;
        TitleTable byMainTitle;
        std::unordered_map<std::string, std::string> exact;
        std::unordered_map<std::string, Keyed> byKey;
        std::unordered_map<std::string, std::vector<Regional>> byRegion;
    };
    static DatMatch matchExactly(const System& system, const std::string& name);
    static DatMatch matchByKey(const System& system, const std::string& key);
    static DatMatch matchByRegion(const System& system, const std::optional<RegionedName>& name);
    template <typename Match> DatMatch matchEverywhere(Match match) const;
    static std::vector<DatMatch> candidatesIn(const System& system, const std::vector<std::string>& keys);

    std::map<std::string, System> systems_;
    std::unordered_map<std::string, std::string> nameOfCrc_;
};

// A name as the index compares it when it does not match exactly: trailing tags that name
// a cheat device or a cheat file rather than the ROM ("(Game Genie)", "(Action Replay)",
// "(Pro Action Replay)", "(GameShark)", "(Code Breaker)", "(Xploder)", "(Rumbles)",
// "(diff)") are removed, as are language tags like "(En)" or "(En,Fr,De)" anywhere;
// ASCII letters are lower-cased; every run of other ASCII characters but digits becomes
// one blank, none at either end.
std::string datMatchKey(std::string_view name);

} // namespace model
