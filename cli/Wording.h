#pragma once

#include "Formatted.h"

#include <cstddef>
#include <initializer_list>
#include <string>

namespace cli {

// quillet-cli speaks the user's language, as the editor does. With --porcelain its counts
// and summaries come in one fixed English form instead, for scripts: that form is part of
// the tool's interface and does not follow the catalogue.
void setPorcelain(bool porcelain);
bool porcelain();

// A count or summary in both forms: the Japanese text (marked for the catalogue, which
// gives the English one for people) and the fixed form of --porcelain, with boost::format
// arguments (%1%, %2%) in the same places.
struct Phrase {
    const char* japanese;
    const char* porcelain;
};

const char* phraseText(const Phrase& phrase);

template <typename... Values> std::string say(const Phrase& phrase, const Values&... values)
{
    return formatted(phraseText(phrase), values...);
}

// A counted thing: "ゲーム 3" in Japanese, "3 games" in English and under --porcelain.
struct Noun {
    const char* japanese;
    const char* singular;
    const char* plural;
};

std::string countText(std::size_t count, const Noun& noun);

// Counts in a row: "ゲーム 2、チート 5", "2 games, 5 cheats".
std::string listText(std::initializer_list<std::string> items);

namespace nouns {
extern const Noun Game;
extern const Noun Version;
extern const Noun Cheat;
extern const Noun Duplicate;
extern const Noun Error;
extern const Noun Warning;
extern const Noun File;
} // namespace nouns

} // namespace cli
