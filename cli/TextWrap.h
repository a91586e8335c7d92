#pragma once

#include <cstddef>
#include <string>

namespace cli {

// Breaks UTF-8 text whose first line is printed from column `firstColumn` into lines that
// end by column `width` (a wide character, as kana and kanji are, takes two); the lines
// after the first start with `indent` spaces. English breaks at spaces; Japanese between
// any two characters, except before closing punctuation and after opening brackets;
// nothing in square brackets is broken. A word longer than a line stays whole.
std::string wrapText(const std::string& text, std::size_t firstColumn, std::size_t indent, std::size_t width = 80);

} // namespace cli
