/*
 * Maps each ImportSkip reason to the message shown for it; a value outside the listed cases leaves
 * the switch and gets an empty string.
 */
#include "ImportSkip.h"

namespace model {

const char* importSkipText(ImportSkip reason)
{
    switch (reason) {
    case ImportSkip::NoCode: return "コードがありません";
    case ImportSkip::GameGenie: return "この機種のゲームジーニーコード";
    case ImportSkip::Placeholder: return "コードに仮の文字が含まれています";
    case ImportSkip::NotThisConsole: return "この機種のコードではありません";
    case ImportSkip::NoCrc: return "DATにCRCがありません";
    case ImportSkip::VersionFull: return "バージョンのチートが上限に達しています";
    }
    return "";
}

} // namespace model
