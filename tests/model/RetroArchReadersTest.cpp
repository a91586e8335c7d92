// The readers of RetroArch cheat files and No-Intro DAT files.
#include "Exceptions.h"
#include "NoIntroDat.h"
#include "ParseErrors.h"
#include "RetroArchCheats.h"
#include "RetroArchImport.h"
#include "TestFiles.h"
#include "Thrown.h"
#include "TreeWalk.h"
#include "Utf.h"

#include <gtest/gtest.h>

using model::DatGame;
using model::RetroArchCheat;
using testing_support::thrown;

namespace {

// Each cheat becomes one line of index, description, code and on or off, joined by bars. A whole
// parse result then compares as one string, and a failure prints every field in the order the
// parser returned them.
std::string listing(const std::vector<RetroArchCheat>& cheats)
{
    std::string text;
    for (const RetroArchCheat& cheat : cheats)
        text += std::to_string(cheat.index) + "|" + cheat.description + "|" + cheat.code + "|"
                + (cheat.enabled ? "on" : "off") + "\n";
    return text;
}

} // namespace

TEST(RetroArchReadersTest, CheatFilesReadWhateverTheirCountSays)
{
    // The shape of the first lines of "007 Shitou - The Duel (Japan).cht" in the
    // libretro-database (CC BY-SA 4.0), with a BOM, CR LF and escapes added.
    const std::string text = "\xEF\xBB\xBF"
                             "cheats = 5\r\n\r\n"
                             "cheat0_desc = \"Infinite Lives\"\r\n"
                             "cheat0_code = \"ATGA-AA56\"\r\n"
                             "cheat0_enable = false\r\n"
                             "# a comment\n"
                             "cheat2_desc = \"Say \\\"hi\\\" \\\\ bye\"\n"
                             "cheat2_code = \"AMKA-AA7E+ALST-AA9J\"\n"
                             "cheat2_enable = true\n"
                             "cheat2_address = 1234\n"
                             "cheat10_desc = \"No code\"\n"
                             "cheatx_code = \"ignored\"\n"
                             "cheat1_code = bare value  \n"
                             "cheat3_desc = \"Left open\n";
    // Entries come out sorted by index rather than in file order: 0, 2, 10, 1, 3 in the text
    // become 0, 1, 2, 3, 10. Index 10 is kept although the header says 5. Fields never given stay
    // empty and off. The cheatx line and the address field add nothing. The bare value loses its
    // trailing spaces. The escaped quote and backslash are unescaped, and a quote left open on the
    // last line still yields its text.
    EXPECT_EQ(listing(model::parseRetroArchCheats(text)), "0|Infinite Lives|ATGA-AA56|off\n"
                                                          "1||bare value|off\n"
                                                          "2|Say \"hi\" \\ bye|AMKA-AA7E+ALST-AA9J|on\n"
                                                          "3|Left open||off\n"
                                                          "10|No code||off\n");
    // A count too large for any integer gives an empty list, not an exception.
    EXPECT_TRUE(model::parseRetroArchCheats("cheats = 99999999999999999999\n").empty());
}

TEST(RetroArchReadersTest, MalformedCheatFilesNameTheLine)
{
    testing_support::expectParseErrors(
        {
            {"cheats = 1\n\ncheat0_desc \"no equals\"\n", "「=」がありません", 3},
            {"cheats = 1\n = \"no key\"\n", "キーがありません", 2},
            {std::string("\x01\x02\xFF binary", 10), "「=」がありません", 1},
        },
        [](const std::string& text) { model::parseRetroArchCheats(text); });
    testing_support::TempDir dir;
    testing_support::writeBytes(dir / "bad.cht", "cheat0_code \"x\"");
    // Reading from disk, rather than from a string, adds the file's path in UTF-16 to the parse
    // error.
    const auto error = thrown<model::parse_error>([&] { model::readRetroArchCheats(dir / "bad.cht"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, model::pathToUtf16(dir / "bad.cht"));
}

// A stray line in a file of cheats (a description broken by a raw line feed) is left out
// with its line; the rest of the file stands. The import says so as a warning.
TEST(RetroArchReadersTest, AStrayLineDropsThatLineOnly)
{
    const std::string text = "cheats = 2\ncheat0_desc = \"Speed\ncontinued\"\ncheat0_code = \"7E0000:01\"\n"
                             "cheat1_desc = \"Lives\"\ncheat1_code = \"7E0001:02\"\n";
    std::vector<model::StrayLine> stray;
    const auto cheats = model::parseRetroArchCheats(text, &stray);
    ASSERT_EQ(cheats.size(), 2u);
    EXPECT_EQ(cheats[0].description, "Speed");
    EXPECT_EQ(cheats[1].code, "7E0001:02");
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0].line, 3);
    EXPECT_EQ(stray[0].message, "「=」がありません");

    testing_support::TempDir dir;
    testing_support::writeBytes(dir / "Race (USA).cht", text);
    // The one DAT game has the same name as the file's stem, so the imported cheats have a game to
    // join.
    const model::DatCrcIndex dat(std::vector<model::DatGame>{{"Race (USA)", "11111111"}});
    model::RetroArchImport import(1, dat, "");
    import.addFile(dir / "Race (USA).cht");
    ASSERT_EQ(import.strayLines().size(), 1u);
    EXPECT_EQ(model::strayLineWarning(import.strayLines()[0]),
              (dir / "Race (USA).cht").string() + ":3: warning: 「=」がありません");
    // Both cheats reach the imported tree; only the stray line is lost.
    EXPECT_EQ(model::countTree(*import.root()).cheats, 2u);
}

TEST(RetroArchReadersTest, DatFilesGiveEachGamesRomCrc)
{
    // The shape of the first entries of "Sega - Mega Drive - Genesis.dat" (No-Intro via
    // the libretro-database, CC BY-SA 4.0).
    const std::string text =
        "clrmamepro (\n\tname \"Sega - Mega Drive - Genesis\"\n\tversion \"2026.08.01\"\n)\n\n"
        "game (\n\tname \"007 Shitou - The Duel (Japan) (En)\"\n\tregion \"Japan\"\n"
        "\trom ( name \"007 Shitou - The Duel (Japan) (En).md\" size 524288 crc AEB4B262 md5 83BD )\n)\n"
        "game (\n\tname \"No ROM\"\n)\n"
        "game (\n\tname \"Two (Brazil)\"\n\trom ( name \"a.md\" crc C19AE368 )\n\trom ( name \"b.md\" crc 00000001 "
        ")\n)\n";
    // The header block holds no game and is skipped. "No ROM" has no rom entry and is left out.
    // "Two (Brazil)" takes the CRC of its first rom. Fields such as size and md5 are passed over.
    const std::vector<DatGame> games = model::parseNoIntroDat(text);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].name, "007 Shitou - The Duel (Japan) (En)");
    EXPECT_EQ(games[0].crc, "AEB4B262");
    EXPECT_EQ(games[1].name, "Two (Brazil)");
    EXPECT_EQ(games[1].crc, "C19AE368");

    testing_support::expectParseErrors(
        {
            {"game (\n\tname \"x\"\n", "括弧の対応が取れていません", 3},
            {"game ( name \"x\" ) )", "括弧の対応が取れていません", 1},
            {"game (\n\tname \"open\n)\n", "文字列が閉じていません", 2},
        },
        [](const std::string& text) { model::parseNoIntroDat(text); });
}
