/*
 * Looks up No-Intro ROM CRCs by game name. add files each DAT game under its system in several
 * tables: exact name, match key, region set, and title keys. match tries three rules in order,
 * first in the name's own system and then across all systems. candidates uses the title tables to
 * offer choices when match finds no single ROM. datMatchKey is the shared normal form of names for
 * both adding and matching.
 */
#include "DatCrcIndex.h"

#include "DatTitleKeys.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <cctype>
#include <locale>

namespace model {

namespace {

const std::array<std::string_view, 11> CheatFileTags = {
    "(game genie)",   "(gamegenie)",   "(action replay)", "(pro action replay)", "(gameshark)", "(game shark)",
    "(code breaker)", "(codebreaker)", "(xploder)",       "(rumbles)",           "(diff)",
};

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Removes the trailing cheat-file tags, and the blanks before each.
void removeCheatFileTags(std::string& name)
{
    // The passes repeat because removing one tag can expose another. In "zelda (game genie)
    // (diff)", the first pass removes "(diff)", which leaves a trailing blank, so "(game genie)"
    // fails endsWith until the next pass strips the blank.
    for (bool removed = true; removed;) {
        removed = false;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        for (const std::string_view tag : CheatFileTags)
            if (endsWith(name, tag)) {
                name.erase(name.size() - tag.size());
                removed = true;
            }
    }
}

// "(en)", "(en,fr,de)", "(pt-br)": two-letter language codes, maybe with a region after a
// hyphen, separated by commas.
bool isLanguageTag(std::string_view tag)
{
    // Four characters is the shortest tag, as in "(en)". The check for both parentheses lets the
    // loop below look only at the codes.
    if (tag.size() < 4 || tag.front() != '(' || tag.back() != ')')
        return false;
    tag = tag.substr(1, tag.size() - 2);
    while (true) {
        const std::size_t comma = tag.find(',');
        std::string_view code = tag.substr(0, comma);
        // A region after a hyphen is ignored, so "pt-br" is checked as "pt".
        code = code.substr(0, code.find('-'));
        if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0]))
            || !std::isalpha(static_cast<unsigned char>(code[1])))
            return false;
        if (comma == std::string_view::npos)
            return true;
        tag.remove_prefix(comma + 1);
    }
}

void removeLanguageTags(std::string& name)
{
    std::size_t open = name.find('(');
    while (open != std::string::npos) {
        const std::size_t close = name.find(')', open);
        if (close == std::string::npos)
            return;
        // When the parentheses hold no language tag, the search starts again one byte further on.
        // After an erase, `open` already points at the byte that followed the tag, so the search
        // resumes from there.
        if (isLanguageTag(std::string_view(name).substr(open, close - open + 1)))
            name.erase(open, close - open + 1);
        else
            ++open;
        open = name.find('(', open);
    }
}

// Keeps ASCII letters, digits and every byte of other characters; the rest separates words.
std::string words(std::string_view name)
{
    std::string key;
    bool gap = false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above are kept, so multi-byte UTF-8 characters stay inside words
        // instead of splitting them.
        if (byte >= 0x80 || std::isalnum(byte)) {
            // A blank is written only before a kept character and never at the start, so "
            // super-mario!! " becomes "super mario".
            if (gap && !key.empty())
                key += ' ';
            key += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return key;
}

// Adds a ROM to a list of candidates unless one of its CRC is there.
void addOnce(std::vector<DatMatch>& roms, const DatMatch& rom)
{
    if (std::none_of(roms.begin(), roms.end(), [&](const DatMatch& known) { return known.crc == rom.crc; }))
        roms.push_back(rom);
}

} // namespace

std::string datMatchKey(std::string_view name)
{
    // The names are lower-cased first because the cheat-file tags are listed in lower case. The
    // classic locale limits this to ASCII letters.
    std::string key = boost::algorithm::to_lower_copy(std::string(name), std::locale::classic());
    removeCheatFileTags(key);
    removeLanguageTags(key);
    return words(key);
}

DatCrcIndex::DatCrcIndex(const std::vector<DatGame>& games)
{
    add(games);
}

void DatCrcIndex::add(const std::vector<DatGame>& games)
{
    for (const DatGame& game : games) {
        System& system = systems_[game.system];
        // CRCs are upper-cased so that matchCrc and the comparisons between CRCs do not depend on
        // the case used in the DAT.
        const std::string crc = boost::algorithm::to_upper_copy(game.crc, std::locale::classic());
        // Only the first entry of a name goes into roms and the title tables. roms.size() taken
        // before the push_back is the index the new entry will have.
        if (system.exact.emplace(game.name, crc).second) {
            system.byTitle[datTitleKey(game.name)].push_back(system.roms.size());
            system.byMainTitle[datMainTitleKey(game.name)].push_back(system.roms.size());
            system.roms.push_back({DatMatch::Kind::One, crc, game.name, game.system});
        }
        // emplace keeps the first name given for a CRC. Later DATs never rename it.
        nameOfCrc_.emplace(crc, game.name);
        if (auto regioned = regionedName(game.name)) {
            std::vector<Regional>& same = system.byRegion[regioned->key];
            if (std::none_of(same.begin(), same.end(), [&](const Regional& known) { return known.name == game.name; }))
                same.push_back({std::move(regioned->regions), game.name, crc});
        }
        std::string key = datMatchKey(game.name);
        // A name made only of tags or punctuation has an empty key. It is not indexed, so it
        // cannot match everything else with an empty key.
        if (key.empty())
            continue;
        const auto [entry, inserted] = system.byKey.emplace(std::move(key), Keyed{game.name, crc});
        // The key is marked shared only when both the CRC and the name differ. A repeated name
        // with another CRC keeps its first entry, as the exact rule does, and one CRC under two
        // names stays unambiguous.
        if (!inserted && entry->second.crc != crc && entry->second.name != game.name)
            entry->second.shared = true;
    }
}

DatMatch DatCrcIndex::matchCrc(const std::string& crc) const
{
    const auto found = nameOfCrc_.find(crc);
    return found == nameOfCrc_.end() ? DatMatch{} : DatMatch{DatMatch::Kind::One, crc, found->second};
}

DatMatch DatCrcIndex::matchExactly(const System& system, const std::string& name)
{
    const auto found = system.exact.find(name);
    return found == system.exact.end() ? DatMatch{} : DatMatch{DatMatch::Kind::One, found->second, name};
}

DatMatch DatCrcIndex::matchByKey(const System& system, const std::string& key)
{
    const auto found = system.byKey.find(key);
    if (key.empty() || found == system.byKey.end())
        return {};
    if (found->second.shared)
        return {DatMatch::Kind::Several, {}, {}};
    return {DatMatch::Kind::One, found->second.crc, found->second.name};
}

DatMatch DatCrcIndex::matchByRegion(const System& system, const std::optional<RegionedName>& name)
{
    if (!name)
        return {};
    const auto same = system.byRegion.find(name->key);
    if (same == system.byRegion.end())
        return {};
    DatMatch found;
    for (const Regional& rom : same->second) {
        // Every region of the name must appear among the ROM's regions, so {Europe} fits a ROM of
        // {Europe, Brazil}.
        if (!std::includes(rom.regions.begin(), rom.regions.end(), name->regions.begin(), name->regions.end()))
            continue;
        // Any second ROM that fits gives Several, even when its CRC is the same as the first
        // one's.
        if (found.kind == DatMatch::Kind::One)
            return {DatMatch::Kind::Several, {}, {}};
        found = {DatMatch::Kind::One, rom.crc, rom.name};
    }
    return found;
}

std::vector<DatMatch> DatCrcIndex::candidates(std::string_view name, std::string_view systemName) const
{
    const std::vector<std::string> keys = fileTitleKeys(name);
    // An empty or unknown system name skips straight to the search across all systems.
    const auto own = systemName.empty() ? systems_.end() : systems_.find(std::string(systemName));
    if (own != systems_.end())
        if (std::vector<DatMatch> found = candidatesIn(own->second, keys); !found.empty())
            return found;
    std::vector<DatMatch> found;
    // The systems are visited in map order, by system name. addOnce drops a CRC that an earlier
    // system already offered.
    for (const auto& [ignored, system] : systems_)
        for (const DatMatch& rom : candidatesIn(system, keys))
            addOnce(found, rom);
    return found;
}

// The ROMs of the first table that knows one of the keys, in DAT order, each CRC once.
std::vector<DatMatch> DatCrcIndex::candidatesIn(const System& system, const std::vector<std::string>& keys)
{
    // Main titles are consulted only when no full title gives a ROM.
    for (const TitleTable* table : {&system.byTitle, &system.byMainTitle}) {
        // A set merges the hits of all keys and sorts the indices, which puts the ROMs back in DAT
        // order.
        std::set<std::size_t> at;
        for (const std::string& key : keys)
            if (const auto found = table->find(key); found != table->end())
                at.insert(found->second.begin(), found->second.end());
        std::vector<DatMatch> roms;
        for (const std::size_t rom : at)
            addOnce(roms, system.roms[rom]);
        if (!roms.empty())
            return roms;
    }
    return {};
}

// One system's match after another: several systems that each give one ROM, of
// different CRCs, match several.
template <typename Match> DatMatch DatCrcIndex::matchEverywhere(Match match) const
{
    DatMatch found;
    for (const auto& [name, system] : systems_) {
        const DatMatch here = match(system);
        // A match of the same CRC in two systems stays One and keeps the later system's entry. A
        // different CRC, or Several from any system, ends the search at once.
        if (here.kind == DatMatch::Kind::Several
            || (here.kind == DatMatch::Kind::One && found.kind == DatMatch::Kind::One && here.crc != found.crc))
            return {DatMatch::Kind::Several, {}, {}};
        if (here.kind == DatMatch::Kind::One)
            found = here;
    }
    return found;
}

// Every rule in the name's own system, then every rule in all of them.
DatMatch DatCrcIndex::match(std::string_view name, std::string_view systemName) const
{
    const std::string exact(name);
    const std::string key = datMatchKey(name);
    const std::optional<RegionedName> regioned = regionedName(name);
    const auto own = systemName.empty() ? systems_.end() : systems_.find(std::string(systemName));
    // The rules are ordered exact, key, region. The first that finds anything decides, and Several
    // counts as found.
    const std::function<DatMatch(const System&)> rules[] = {
        [&](const System& system) { return matchExactly(system, exact); },
        [&](const System& system) { return matchByKey(system, key); },
        [&](const System& system) { return matchByRegion(system, regioned); },
    };
    if (own != systems_.end())
        for (const auto& rule : rules)
            if (const DatMatch found = rule(own->second); found.kind != DatMatch::Kind::None)
                return found;
    // Across systems the rules run one at a time over every system. An exact match in any system
    // therefore outranks a key match anywhere.
    for (const auto& rule : rules)
        if (const DatMatch found = matchEverywhere(rule); found.kind != DatMatch::Kind::None)
            return found;
    return {};
}

} // namespace model
