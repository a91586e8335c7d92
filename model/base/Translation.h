#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

namespace model {

// The program's texts are written in Japanese, its first language. Other languages get
// them from a gettext catalogue (a .mo file, made from po/LANGUAGE.po); English is the
// one there is, for every language but Japanese.
enum class Language { Japanese, English };

// Marks a text for the catalogue without translating it, for a constant that is
// translated where it is shown.
constexpr const char* N_(const char* japanese)
{
    return japanese;
}

// The language the user reads, from the first of LANGUAGE (its first entry), LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, whether or not that locale is
// installed: Japanese for "ja…", "C", "POSIX" (with any encoding) or nothing, else
// English.
Language languageOf(const char* language, const char* lcAll, const char* lcMessages, const char* lang);

// Reads a catalogue; until then, and when it cannot be read (false), every text stays
// Japanese. Load before any thread asks for a text.
bool loadCatalogue(const boost::filesystem::path& file);
void unloadCatalogue();

// Where a program finds the catalogue of a language: share/locale below the folder above
// its own (/usr/bin/x: /usr/share/locale/en/LC_MESSAGES/quillet.mo; the build tree has the
// same layout).
boost::filesystem::path catalogueOf(Language language, const boost::filesystem::path& program);

// Chooses the user's language from the environment and loads its catalogue beside the
// running program; what was chosen.
Language useUserLanguage();

// The language of the texts now: English while a catalogue is loaded, else Japanese.
Language loadedLanguage();

// The text in the loaded language: its translation, or the text itself where there is
// none (or no catalogue is loaded).
const char* translated(const char* japanese);

} // namespace model
