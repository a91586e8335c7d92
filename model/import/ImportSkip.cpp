/*
 * Maps each skip reason to a message in the user's language and to a fixed key for scripts.
 */
#include "ImportSkip.h"

#include "Translation.h"

namespace model {

namespace {

const char* japaneseText(ImportSkip reason)
{
    switch (reason) {
    // The Japanese texts are only marked with N_ here. They are translated by importSkipText at
    // call time, so the current language applies.
    case ImportSkip::NoCode: return N_("コードがありません");
    case ImportSkip::GameGenie: return N_("この機種のゲームジーニーコード");
    case ImportSkip::Placeholder: return N_("コードに仮の文字が含まれています");
    case ImportSkip::NotThisConsole: return N_("この機種のコードではありません");
    case ImportSkip::NoCrc: return N_("DATにCRCがありません");
    case ImportSkip::VersionFull: return N_("バージョンのチートが上限に達しています");
    case ImportSkip::SeveralRoms: return N_("複数のROMが一致します");
    case ImportSkip::SameCode: return N_("同じコードがすでにあります");
    }
    // Reached only for a value outside the enumerators, which gets empty text.
    return "";
}

} // namespace

const char* importSkipText(ImportSkip reason)
{
    // Each call returns translated's result for the marked text. The empty text of an unknown
    // value goes through the same call.
    return translated(japaneseText(reason));
}

const char* importSkipKey(ImportSkip reason)
{
    switch (reason) {
    case ImportSkip::NoCode: return "no-code";
    case ImportSkip::GameGenie: return "game-genie";
    case ImportSkip::Placeholder: return "placeholder";
    case ImportSkip::NotThisConsole: return "not-this-console";
    case ImportSkip::NoCrc: return "no-crc";
    case ImportSkip::VersionFull: return "version-full";
    case ImportSkip::SeveralRoms: return "several-roms";
    case ImportSkip::SameCode: return "same-code";
    }
    // As with the messages, an unknown value gives empty text.
    return "";
}

} // namespace model
