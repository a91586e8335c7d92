/*
 * Drives the per-console code validators from makeValidator through tables of cases, each giving a
 * code, the format name the validator settles on and the message it must leave. An empty message
 * means valid, and both the return value of validate and the valid field must agree with it.
 * Messages for several bad lines are concatenated in input order, and a mixed-type notice follows
 * them.
 */
#include "CodeValidator.h"
#include "ConsoleValidators.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Order matters: makeValidator takes the enumerator's value, 0 to 6, as the console index.
enum Console { FC, SFC, PCE, MD, GBA, GB, MK3 };

struct Case {
    Console console;
    std::string code;
    std::string format; // expected format name after the check
    std::string message; // expected message; empty means valid
};

void expectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        auto validator = model::makeValidator(c.console);
        ASSERT_TRUE(validator);
        const bool valid = validator->validate(c.code);
        EXPECT_EQ(valid, c.message.empty()) << c.code;
        EXPECT_EQ(validator->valid, c.message.empty()) << c.code;
        EXPECT_EQ(validator->message, c.message) << c.code;
        EXPECT_EQ(model::formatName(validator->format), c.format) << c.code;
    }
}

// Builds the message for one rejected line, quoted as trimmed and ending in a line feed.
std::string bad(const std::string& line)
{
    return "'" + line + "' コードが間違っています。\n";
}

const std::string MixedTypes = "複数のコードタイプが混在しています。\n";
const std::string MixedFormats = "複数のコード形式が混在しています。\n";

std::string lines(int count, const std::string& line)
{
    std::string code;
    for (int i = 0; i < count; ++i)
        code += line + "\n";
    return code;
}

} // namespace

TEST(CodeValidatorTest, SplittingTrimmingAndLineLimits)
{
    // Outer blanks and blank lines are dropped, but a blank inside a line makes it bad; blank-only
    // input gets its own message. At most 120 non-blank lines are taken, checked before the lines
    // themselves, so 121 bad lines give only the limit message. A quoted line is cut at 64 bytes
    // plus an ellipsis, never inside a character: after 63 Zs a three-byte character would
    // straddle byte 64, so the quote stops at 63.
    expectCases({
        {SFC, "7E0000:FF", "Raw", ""},
        {SFC, "\n \t\n  7E0000:FF \t\n\n\n7e0001:0a\r\n", "Raw", ""},
        {SFC, " 1234 :56 ", "Raw", bad("1234 :56")},
        {SFC, "", "Raw", "コードが入力されていません。"},
        {SFC, " \n\t\n \r\n", "Raw", "コードが入力されていません。"},
        {SFC, lines(120, "7E0000:FF") + "\n \n", "Raw", ""},
        {SFC, lines(121, "bad line"), "Raw", "コードの最大行数を超えています。"},
        {SFC, "x\ny\nz", "Raw", bad("x") + bad("y") + bad("z")},
        {SFC, lines(100000, "7E0000:FF"), "Raw", "コードの最大行数を超えています。"},
        // A wrong line is quoted only so far, so a huge one makes no huge message.
        {SFC, std::string(100000, 'Z'), "Raw", "'" + std::string(64, 'Z') + "…' コードが間違っています。\n"},
        {SFC, std::string(63, 'Z') + "あ", "Raw", "'" + std::string(63, 'Z') + "…' コードが間違っています。\n"},
    });
}

// A code as a file stores it: "," separates lines, as a line feed does in a file written
// by hand; typed text takes "," as part of a line.
TEST(CodeValidatorTest, StoredCodesSplitAtCommasToo)
{
    // validateStored also splits at commas and drops the empty pieces, so this checks three lines.
    auto stored = model::makeValidator(SFC);
    EXPECT_TRUE(stored->validateStored(" 7E0000:FF , ,7E0001:0A\n7E0002:0B"));
    EXPECT_EQ(stored->message, "");
    stored = model::makeValidator(SFC);
    EXPECT_FALSE(stored->validateStored("7E0000:FF,x"));
    EXPECT_EQ(stored->message, bad("x"));
    stored = model::makeValidator(SFC);
    EXPECT_FALSE(stored->validateStored(" , "));
    EXPECT_EQ(stored->message, "コードが入力されていません。");
    const auto typed = model::makeValidator(SFC);
    // validate keeps the comma inside the line, so the whole text is quoted as one bad line.
    EXPECT_FALSE(typed->validate("7E0000:FF,7E0001:0A"));
    EXPECT_EQ(typed->message, bad("7E0000:FF,7E0001:0A"));
}

TEST(CodeValidatorTest, EarlyMessagesLeaveFormatAndValidAlone)
{
    model::CodeValidatorGba validator;
    validator.format = model::Formats::CB;
    validator.valid = true;
    // Blank input fails before any line is checked, leaving the earlier valid flag and format as
    // they were set.
    EXPECT_FALSE(validator.validate("\n\n"));
    EXPECT_TRUE(validator.valid);
    EXPECT_EQ(validator.format, model::Formats::CB);
    EXPECT_EQ(validator.message, "コードが入力されていません。");
}

TEST(CodeValidatorTest, FamicomRawOrPar)
{
    // FC takes address:value with 4 and 2 hex digits, in either case, as Raw, or 8 hex digits as
    // PAR. When both occur, the format reads Raw and the mixed-types notice comes after any
    // bad-line messages; a bad line after a PAR line leaves the format PAR.
    expectCases({
        {FC, "1234:56", "Raw", ""},
        {FC, "abcd:ef\nABCD:EF", "Raw", ""},
        {FC, "12345678", "PAR", ""},
        {FC, "1234:56\n12345678", "Raw", MixedTypes},
        {FC, "12345678\nbad\n1234:56", "Raw", bad("bad") + MixedTypes},
        {FC, "1234:5\n12345:67\n1234-56\n1234:567\n1234567\n123456789\nG234:56", "Raw",
         bad("1234:5") + bad("12345:67") + bad("1234-56") + bad("1234:567") + bad("1234567") + bad("123456789")
             + bad("G234:56")},
        {FC, "12345678\n1234:5", "PAR", bad("1234:5")},
    });
}

TEST(CodeValidatorTest, SingleFormatConsoles)
{
    expectCases({
        {SFC, "7E0000:FF", "Raw", ""},
        {SFC, "7E0000:FFF", "Raw", bad("7E0000:FFF")},
        {PCE, "F80000:01", "Raw", ""},
        {PCE, "F8000:01", "Raw", bad("F8000:01")},
        {MK3, "C00000:01", "Action Replay/GameShark", ""},
        {MK3, "C0000001", "Action Replay/GameShark", bad("C0000001")},
        {GB, "0123ABCD\n0123abcd", "GameShark", ""},
        {GB, "0123:ABCD", "GameShark", bad("0123:ABCD")},
    });
}

TEST(CodeValidatorTest, MegaDriveGameGenieBelowWorkRam)
{
    // On MD, addresses up to DFFFFF are Game Genie and those from E00000 on are Raw; a code
    // holding both kinds gets the mixed-formats notice.
    expectCases({
        {MD, "DFFFFF:0000", "Game Genie", ""},
        {MD, "000000:FFFF\n012345:6789", "Game Genie", ""},
        {MD, "E00000:0000", "Raw", ""},
        {MD, "ff0000:0001", "Raw", ""},
        {MD, "FF0000:0001\n012345:6789", "Raw", MixedFormats},
        {MD, "FF0000:001", "Raw", bad("FF0000:001")},
        {MD, "012345:6789\nbad", "Game Genie", bad("bad")},
    });
}

TEST(CodeValidatorTest, GameBoyAdvanceAr12ParAndCodeBreaker)
{
    // Each AR12 case sits just inside an AR12 limit and its PAR twin just outside it, e.g. value
    // FE at 02000000 is AR12 and FF is PAR. Eight and four hex digits make CB; mixing AR12, PAR or
    // CB reports mixed types with format Raw.
    expectCases({
        {GBA, "02000000:000000FE", "AR12", ""},
        {GBA, "02000000:000000FF", "PAR", ""},
        {GBA, "12000000:0000FFFF", "AR12", ""},
        {GBA, "12000000:00010000", "PAR", ""},
        {GBA, "D2000000:0000FFFF", "AR12", ""},
        {GBA, "22000000:FFFFFFFF", "AR12", ""},
        {GBA, "040003FE:00000001", "AR12", ""},
        {GBA, "040003FF:00000001", "PAR", ""},
        {GBA, "68000000:10000000", "AR12", ""},
        {GBA, "68000000:2000FFFF", "AR12", ""},
        {GBA, "68000000:30000000", "PAR", ""},
        {GBA, "6E00FFFF:00000001", "AR12", ""},
        {GBA, "6E010000:00000001", "PAR", ""},
        {GBA, "6F000000:00000001", "PAR", ""},
        {GBA, "32000000:00000001", "PAR", ""},
        {GBA, "12345678:1234", "CB", ""},
        {GBA, "02000000:00000001\n12345678:1234", "Raw", MixedTypes},
        {GBA, "02000000:00000001\n02000000:000000FF", "Raw", MixedTypes},
        {GBA, "02000000:000000FF\n12345678:1234", "Raw", MixedTypes},
        {GBA, "12345678:12\n12345678:1234", "CB", bad("12345678:12")},
    });
}

TEST(CodeValidatorTest, Ar12AddressRanges)
{
    struct Range {
        std::uint32_t lastAccepted; // the next address is refused
        bool ram;
    };
    // Each entry is the highest address its region accepts, e.g. 0x203FFFF is accepted as RAM and
    // 0x2040000 refused; ROM takes regions 8 to D whole and E only up to 0xE00FFFF.
    const Range ranges[] = {
        {0x203FFFF, true}, {0x3007FFF, true}, {0x40003FE, true},  {0x50003FF, true},
        {0x6017FFF, true}, {0x70003FF, true}, {0xE00FFFF, false},
    };
    for (const Range& range : ranges) {
        auto accepts = range.ram ? model::isAr12RamAddress : model::isAr12RomAddress;
        EXPECT_TRUE(accepts(range.lastAccepted)) << std::hex << range.lastAccepted;
        EXPECT_FALSE(accepts(range.lastAccepted + 1)) << std::hex << range.lastAccepted + 1;
    }
    for (std::uint32_t region : {0x0u, 0x1u, 0x8u, 0xDu, 0xFu})
        EXPECT_FALSE(model::isAr12RamAddress(region << 24)) << region;
    for (std::uint32_t region = 0x8; region <= 0xD; ++region)
        EXPECT_TRUE(model::isAr12RomAddress((region << 24) | 0xFFFFFF)) << region;
    EXPECT_FALSE(model::isAr12RomAddress(0x7FFFFFF));
    EXPECT_FALSE(model::isAr12RomAddress(0xF000000));

    EXPECT_TRUE(model::isAr12Code("02000000:000000FE"));
    EXPECT_FALSE(model::isAr12Code("02000000-000000FE"));
    EXPECT_FALSE(model::isAr12Code("02000000:000000F"));
    EXPECT_FALSE(model::isAr12Code("0200000X:000000FE"));
}

TEST(CodeValidatorTest, FactoryCoversTheSevenConsoles)
{
    // Valid indices are 0 to 6, one per Console enumerator; 7 and -1 yield an empty pointer.
    for (int console = 0; console < 7; ++console)
        EXPECT_TRUE(model::makeValidator(console)) << console;
    EXPECT_FALSE(model::makeValidator(7));
    EXPECT_FALSE(model::makeValidator(-1));
}
