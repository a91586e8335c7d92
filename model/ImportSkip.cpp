#include "ImportSkip.h"

namespace model {

const char* importSkipText(ImportSkip reason)
{
    switch (reason) {
    case ImportSkip::NoCode: return "no code";
    case ImportSkip::GameGenie: return "Game Genie code of this system";
    case ImportSkip::Placeholder: return "placeholder in the code";
    case ImportSkip::NotThisConsole: return "not a code of this console";
    case ImportSkip::NoCrc: return "no CRC in the DAT";
    case ImportSkip::VersionFull: return "version full";
    }
    return "";
}

} // namespace model
