#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace model {

// A No-Intro style name taken apart for matching by region: `key` holds the title and the
// tags that tell ROMs apart (revision, beta, proto and the like), `regions` the regions of
// its region tag ("(USA, Europe)"). Tags that do not tell ROMs apart are left out:
// languages ("(En,Fr)"), "(SGB Enhanced)", "(GB Compatible)", and the tags of cheat devices
// and cheat files. Nothing for a name without a region tag.
struct RegionedName {
    std::string key;
    std::set<std::string> regions;
};
std::optional<RegionedName> regionedName(std::string_view name);

} // namespace model
