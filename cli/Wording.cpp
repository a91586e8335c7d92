/*
 * Chooses the wording of the tool's output from a file-scope flag set by setPorcelain: phrases
 * come either in their fixed porcelain text or translated into the loaded language. Counts and
 * lists use English forms when porcelain is on or English is loaded, and Japanese order and
 * separators otherwise.
 */
#include "Wording.h"

#include "Translation.h"

namespace cli {

namespace {

bool porcelainWording = false;

bool inEnglish()
{
    // Porcelain overrides the loaded language, so scripts get the English forms whatever language
    // is loaded.
    return porcelainWording || model::loadedLanguage() == model::Language::English;
}

} // namespace

void setPorcelain(bool porcelain)
{
    porcelainWording = porcelain;
}

bool porcelain()
{
    return porcelainWording;
}

const char* phraseText(const Phrase& phrase)
{
    return porcelainWording ? phrase.porcelain : model::translated(phrase.japanese);
}

std::string countText(std::size_t count, const Noun& noun)
{
    // Japanese puts the noun before the number and has no plural, as in "ゲーム 3".
    if (!inEnglish())
        return std::string(noun.japanese) + " " + std::to_string(count);
    return std::to_string(count) + " " + (count == 1 ? noun.singular : noun.plural);
}

std::string listText(std::initializer_list<std::string> items)
{
    const char* const separator = inEnglish() ? ", " : "、";
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

namespace nouns {
// The English forms are given here, with the plural: the catalogue has one form a text.
const Noun Game{model::N_("ゲーム"), "game", "games"};
const Noun Version{model::N_("バージョン"), "version", "versions"};
const Noun Cheat{model::N_("チート"), "cheat", "cheats"};
const Noun Duplicate{model::N_("重複"), "duplicate", "duplicates"};
const Noun Error{model::N_("エラー"), "error", "errors"};
const Noun Warning{model::N_("警告"), "warning", "warnings"};
const Noun File{model::N_("ファイル"), "file", "files"};
} // namespace nouns

} // namespace cli
