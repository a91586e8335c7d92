#pragma once

namespace model {

// Why an imported cheat was left out. The list is short and fixed so that reports can be
// counted by reason.
enum class ImportSkip {
    NoCode,
    GameGenie, // a Game Genie code of a console whose decoded form would mean something else here
    Placeholder, // "XX", "??" and the like stand where digits belong
    NotThisConsole, // no notation of this console fits
    NoCrc, // the game is not in the DAT files
    VersionFull, // the version already holds the most cheats it may
    SeveralRoms, // the DAT files give the game's name to ROMs of different CRCs
    SameCode, // a cheat of the version already has this code
};
constexpr int ImportSkipCount = 8;

// Why, in our words and the user's language (both programs show them).
const char* importSkipText(ImportSkip reason);
// A fixed name for scripts ("game-genie"), the same in every language.
const char* importSkipKey(ImportSkip reason);

} // namespace model
