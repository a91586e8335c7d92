#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace model {

// The keys that offer DAT games to the user when no rule finds exactly one ROM for a
// file: titles without their tags ("(USA)", "[!]"), compared by match key. A DAT name
// gives its title ("Golvellius - Valley of Doom") and, as a second choice, its main title
// before " - " ("Golvellius"); a file gives its title and each of the alternative titles
// it joins with " _ " ("Bubble Bobble _ Dragon Maze"). Keys are empty for a name that
// starts with a tag.
std::string datTitleKey(std::string_view datName);
std::string datMainTitleKey(std::string_view datName);
std::vector<std::string> fileTitleKeys(std::string_view fileTitle);

} // namespace model
