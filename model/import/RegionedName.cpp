#include "RegionedName.h"

#include "DatCrcIndex.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <array>
#include <locale>
#include <vector>

namespace model {

namespace {

const std::array<std::string_view, 24> Regions = {
    "usa",    "europe",    "japan",     "world", "brazil",      "korea",   "germany",     "france",
    "spain",  "italy",     "australia", "asia",  "canada",      "china",   "netherlands", "sweden",
    "taiwan", "hong kong", "russia",    "uk",    "scandinavia", "denmark", "finland",     "norway",
};

// What a Game Boy ROM also runs on or makes use of: "(SGB Enhanced)", "(CGB+SGB Enhanced)",
// "(GBC,SGB Enhanced)", "(GB Compatible)".
const std::array<std::string_view, 6> DeviceEnhancements = {"sgb enhanced", "gb compatible", "cgb",
                                                            "gbc",          "sgb",           "cgb enhanced"};

bool isRegion(const std::string& word)
{
    for (const std::string_view region : Regions)
        if (word == region)
            return true;
    return false;
}

// The regions of a tag's text when every item of it is one.
std::optional<std::set<std::string>> regionsOf(const std::string& tag)
{
    std::vector<std::string> items;
    boost::algorithm::split(items, tag, [](char c) { return c == ','; });
    std::set<std::string> regions;
    for (std::string& item : items) {
        boost::algorithm::trim(item);
        if (!isRegion(item))
            return std::nullopt;
        regions.insert(item);
    }
    return regions;
}

bool isDeviceEnhancement(std::string item)
{
    boost::algorithm::trim(item);
    for (const std::string_view enhancement : DeviceEnhancements)
        if (item == enhancement)
            return true;
    return false;
}

// A tag that is the same for every ROM of a game as far as matching is concerned: device
// enhancements, languages, cheat devices (the last two as the match key drops them).
bool tellsNothing(const std::string& tag)
{
    std::vector<std::string> items;
    boost::algorithm::split(items, tag, [](char c) { return c == ',' || c == '+'; });
    if (std::all_of(items.begin(), items.end(), isDeviceEnhancement))
        return true;
    return datMatchKey("x (" + tag + ")") == "x";
}

} // namespace

std::optional<RegionedName> regionedName(std::string_view name)
{
    const std::string lower = boost::algorithm::to_lower_copy(std::string(name), std::locale::classic());
    const std::size_t firstTag = lower.find('(');
    if (firstTag == std::string::npos)
        return std::nullopt;
    RegionedName parts;
    parts.key = datMatchKey(lower.substr(0, firstTag));
    bool regionFound = false;
    for (std::size_t open = firstTag; open != std::string::npos; open = lower.find('(', open + 1)) {
        const std::size_t close = lower.find(')', open);
        if (close == std::string::npos)
            return std::nullopt;
        const std::string tag = lower.substr(open + 1, close - open - 1);
        if (auto regions = regionsOf(tag); regions && !regionFound) {
            parts.regions = std::move(*regions);
            regionFound = true;
        } else if (!tellsNothing(tag)) {
            parts.key += " (" + tag + ")";
        }
    }
    if (!regionFound || parts.key.empty())
        return std::nullopt;
    return parts;
}

} // namespace model
