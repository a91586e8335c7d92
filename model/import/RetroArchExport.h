#pragma once

#include "Node.h"

#include <string>
#include <vector>

namespace model {

// One RetroArch cheat file to write: its name and its text.
struct ChtFile {
    std::string name; // a file name, without folders
    std::string text;
};

// The cheats of a tree as RetroArch cheat files, one per version that has cheats, in tree
// order. A file is named after its game's title, characters that cannot stand in a file
// name replaced by "_", with " [CRC]" added where the game has several versions or two
// games share a name; the import reads that suffix back. Each cheat is "desc" = its name,
// "code" = its lines joined by "+", "enable" = false.
std::vector<ChtFile> chtFilesOf(const Node& root);

// The CRC a cheat file's name carries (" [1A2B3C4D]" at its end), in upper case, and the
// name without it; an empty CRC where there is none.
std::pair<std::string, std::string> crcSuffixOf(const std::string& stem);

} // namespace model
