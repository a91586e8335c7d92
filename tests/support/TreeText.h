#pragma once

#include "Node.h"

#include <string>

namespace testing_support {

// A tree from an indented outline, one node a line, two blanks a level:
//   "Alpha"                      a game
//   "  1A2B3C4D (J)"             a version: CRC, optional title after a blank
//   "    Speed [Ann] = 1234:56 #Raw"   a cheat: name [author], optional code and format
model::Node::Ptr treeFromOutline(const std::string& outline);
// The code file that the writer makes of the tree of `outline`.
std::string codeFileOf(const std::string& outline);

// A tree read from the text of a code file (empty when it has no "database" element).
model::Node::Ptr parseText(std::string text);

// A game "G" with one version "1" holding `cheats` cheats "c0 [x]", "c1 [x]" …: as an
// outline, and as the XML of that game (to be put inside "database").
std::string versionOutline(int cheats);
std::string versionXml(int cheats);
// Games with every kind of duplicate, as XML to be put inside "database": two games of
// one title; a CRC twice in one game and once more in another; a cheat twice in a
// version, the same name by another author, and two cheats whose name and author run
// together to the same text.
std::string gamesWithDuplicatesXml();
// A code file whose "database" holds `body`.
std::string codeFileXml(const std::string& body);

// The same outline of a tree, with flags: "+" Modified, "!" Duplicate after the label.
std::string outlineOf(const model::Node& root, bool withFlags = false);

} // namespace testing_support
