// Turning RetroArch code notation into this console's, and the Mega Drive Game Genie decoder.
#include "GenesisGameGenie.h"
#include "RetroArchCode.h"

#include <gtest/gtest.h>

#include <vector>

using model::ImportSkip;

namespace {

enum Console { FC, SFC, PCE, MD, GBA, GB, MK3 };

// "CODE FORMAT" for a converted code, the reason's text for a skipped one.
std::string converted(Console console, const std::string& code)
{
    const auto result = model::convertRetroArchCode(console, code);
    if (const auto* reason = std::get_if<ImportSkip>(&result))
        return model::importSkipText(*reason);
    const auto& done = std::get<model::ConvertedCode>(result);
    return done.code + " " + std::string(model::formatName(done.format));
}

// A source code and what it becomes: "CODE FORMAT", or the reason it was skipped.
struct Case {
    Console console;
    const char* source;
    const char* expected;
};

void expectConversions(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.console, c.source), c.expected) << c.source;
}

} // namespace

TEST(GenesisGameGenieTest, DecodesPublishedCodes)
{
    // The worked examples of Merlyn LeRoy's description of the Genesis Game Genie
    // encoding, as quoted in emulator sources (Generator's patch.c, PicoDrive's patch.c).
    EXPECT_EQ(model::decodeGenesisGameGenie("SCRA-BJX0").value_or("-"), "009C76:5478");
    EXPECT_EQ(model::decodeGenesisGameGenie("SCRA-MBLE").value_or("-"), "059C44:B078");
    EXPECT_EQ(model::decodeGenesisGameGenie("AAAA-AAAA").value_or("-"), "000000:0000");
    EXPECT_EQ(model::decodeGenesisGameGenie("9999-9999").value_or("-"), "FFFFFF:FFFF");
}

TEST(GenesisGameGenieTest, RefusesAnythingElse)
{
    for (const char* code : {"SCRA-BJXO", "SCRA-BJXI", "QCRA-BJX0", "UCRA-BJX0", "scra-bjx0", "SCRABJX0", "SCR-ABJX0",
                             "SCRA-BJX0-", "SCRA-BJX", "", "SCRA:BJX0"})
        EXPECT_FALSE(model::decodeGenesisGameGenie(code)) << code;
}

TEST(RetroArchCodeTest, RewritesOnlyTheNotation)
{
    expectConversions({
        {SFC, "7e19ee99", "7E19EE:99 Raw"},
        {SFC, "7E1F6909+7E0600:06", "7E1F69:09,7E0600:06 Raw"},
        {SFC, " 7E19 EE99 ", "7E19EE:99 Raw"},
        {PCE, "1f10b3:03", "1F10B3:03 Raw"},
        {PCE, "F8001F03", "F8001F:03 Raw"},
        {MK3, "00C0-0A09", "00C00A:09 Action Replay/GameShark"},
        {MK3, "00C0-BD03+00C16A:08", "00C0BD:03,00C16A:08 Action Replay/GameShark"},
        {MD, "FFDEC80063", "FFDEC8:0063 Raw"},
        {MD, "FF9EE9:0064", "FF9EE9:0064 Raw"},
        {MD, "SCRA-BJX0+SCRA-MBLE", "009C76:5478,059C44:B078 Game Genie"},
        {MD, "scra-bjx0", "009C76:5478 Game Genie"},
        {GBA, "0000F407+000A+10022670+0007", "0000F407:000A,10022670:0007 CB"},
        {GBA, "82006E5C FFFF+82006E5E FFFF", "82006E5C:FFFF,82006E5E:FFFF CB"},
        {GBA, "A745569AA9B6", "A745569A:A9B6 CB"},
        {GBA, "02000000+000000FE", "02000000:000000FE AR12"},
        {GBA, "117279A985478753", "117279A9:85478753 PAR"},
        {GBA, "D0000020+0004++83000E48+1ED2", "D0000020:0004,83000E48:1ED2 CB"},
        {GB, "0108e3cb", "0108E3CB GameShark"},
        {GB, "$01FFA0C1", "01FFA0C1 GameShark"}, // some files write a "$" before the code
        {MD, "FF002C+1800", "FF002C:1800 Raw"}, // "+" between an address and its value
        {SFC, "7E0DBE+05", "7E0DBE:05 Raw"},
        {FC, "007F:06", "007F:06 Raw"},
        {FC, "007F06", "007F:06 Raw"},
        {FC, "00BF0B01", "00BF0B01 PAR"},
    });
}

TEST(RetroArchCodeTest, SkipsWhatItCannotTakeWithItsReason)
{
    expectConversions({
        {SFC, "", "コードがありません"},
        {GBA, " + ", "コードがありません"},
        {FC, "ATSOOZOL", "この機種のゲームジーニーコード"},
        {FC, "AALIOY+007F:06", "この機種のゲームジーニーコード"},
        {FC, "AEAEAE", "この機種のゲームジーニーコード"}, // only Game Genie letters: never read as hex
        {SFC, "C2DC-8405", "この機種のゲームジーニーコード"},
        {SFC, "8FA6+3DA8", "この機種のゲームジーニーコード"}, // its halves joined by "+"
        {GB, "3EF-9FB-191", "この機種のゲームジーニーコード"},
        {MK3, "18A-837-6EA", "この機種のゲームジーニーコード"},
        {MK3, "012+9AD+F72", "この機種のゲームジーニーコード"},
        {SFC, "7E1EBA??", "コードに仮の文字が含まれています"},
        {MK3, "C4E0:XX", "コードに仮の文字が含まれています"},
        {GBA, "33002708+00??", "コードに仮の文字が含まれています"},
        {MD, "FF0360:0?", "コードに仮の文字が含まれています"},
        {MD, "FFF7DB:FF", "この機種のコードではありません"}, // a byte write: no digit may be added
        {MD, "FF0000:0001+SCRA-BJX0", "この機種のコードではありません"}, // RAM and ROM codes do not mix
        {SFC, "820802", "この機種のコードではありません"},
        {GBA, "0000F407", "この機種のコードではありません"},
        {GBA, "0000F407+000A+0001", "この機種のコードではありません"},
        {GB, "$0D844F04+1", "この機種のコードではありません"},
        {PCE, "1f0000f:0c", "この機種のコードではありません"},
        {FC, "N/A", "この機種のコードではありません"},
    });
}

TEST(RetroArchCodeTest, CodesPastTheLineLimitAreNotThisConsoles)
{
    std::string code;
    for (int line = 0; line < 121; ++line)
        code += "7E0000:01+";
    EXPECT_EQ(converted(SFC, code), "この機種のコードではありません");
    code.erase(code.size() - 10);
    EXPECT_EQ(converted(SFC, code).substr(0, 20), "7E0000:01,7E0000:01,");
}
