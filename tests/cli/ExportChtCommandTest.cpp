// quillet-cli export-cht: RetroArch cheat files from a code file, and back.
#include "CliRunner.h"
#include "TestFiles.h"

#include "TreeText.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

namespace fs = boost::filesystem;
using testing_support::codeFileOf;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

// One file per version with cheats, " [CRC]" where the name alone would not tell them
// apart, "/" replaced; an existing file is replaced only with --force.
TEST(ExportChtCommandTest, WritesAFilePerVersion)
{
    TempDir dir;
    const std::string source = (dir / "codes-sfc.xml").string();
    // Race has one cheat, with quotes in its name and two codes. A/B has two versions with cheats
    // and a third without any. Empty has no version.
    writeBytes(source,
               codeFileOf("Race (USA)\n  1A2B3C4D\n    Speed \"x\" [Ann] = 7E0000:01,7E0001:02\n"
                          "A/B (Japan)\n  22222222\n    Fly [] = 7E0002:03\n  33333333\n    Jump [] = 7E0003:04\n"
                          "  44444444\nEmpty\n"));
    const std::string out = (dir / "cht").string();
    const CliResult result = runCli({"export-cht", source, out});
    EXPECT_EQ(result.status, 0) << result.err;
    // The version without cheats and the game without versions give no file, so three files are
    // written.
    EXPECT_EQ(result.out, "ファイル 3 を書き出しました\n");
    // The quotes are escaped, the codes are joined with + instead of a comma, and the cheat is
    // written disabled.
    EXPECT_EQ(readBytes(dir / "cht/Race (USA).cht"), "cheats = 1\n\ncheat0_desc = \"Speed \\\"x\\\"\"\n"
                                                     "cheat0_code = \"7E0000:01+7E0001:02\"\ncheat0_enable = false\n");
    // Both A/B versions would get the same name, so each one carries its CRC, and the slash
    // becomes _.
    EXPECT_TRUE(fs::exists(dir / "cht/A_B (Japan) [22222222].cht"));
    EXPECT_TRUE(fs::exists(dir / "cht/A_B (Japan) [33333333].cht"));
    // A version with no cheats gets no file.
    EXPECT_FALSE(fs::exists(dir / "cht/A_B (Japan) [44444444].cht"));

    // All three files exist from the first run, and this one is also changed by hand.
    writeBytes(dir / "cht/Race (USA).cht", "mine");
    const CliResult refused = runCli({"export-cht", source, out});
    EXPECT_EQ(refused.status, 1);
    std::string named;
    for (const char* name : {"Race (USA).cht", "A_B (Japan) [22222222].cht", "A_B (Japan) [33333333].cht"})
        named += (dir / "cht" / name).string()
                 + ": error: ファイルがすでにあります。上書きするには --force を付けてください。\n";
    // One error for each file that exists, in the order the files are written.
    EXPECT_EQ(refused.err, named);
    // The refused run left the user's bytes in place; --force then replaces them.
    EXPECT_EQ(readBytes(dir / "cht/Race (USA).cht"), "mine");
    EXPECT_EQ(runCli({"export-cht", source, out, "--force"}).status, 0);
    EXPECT_NE(readBytes(dir / "cht/Race (USA).cht"), "mine");
}

// Exported and imported again with the DAT: the same cheats on the same ROMs, a " [CRC]"
// suffix read as the ROM's CRC.
TEST(ExportChtCommandTest, ImportedAgainGivesTheSameCheats)
{
    TempDir dir;
    const std::string outline =
        "Race (USA)\n  1A2B3C4D\n    Speed [] = 7E0000:01,7E0001:02\n"
        "Fly (Japan)\n  22222222\n    Wings [] = 7E0002:03\n  33333333\n    Jump [] = 7E0003:04\n";
    writeBytes(dir / "codes-sfc.xml", codeFileOf(outline));
    // The DAT names CRC 33333333 as its own Rev 1 game.
    writeBytes(dir / "snes.dat", "clrmamepro ( name \"SNES\" )\n"
                                 "game ( name \"Race (USA)\" rom ( crc 1a2b3c4d ) )\n"
                                 "game ( name \"Fly (Japan)\" rom ( crc 22222222 ) )\n"
                                 "game ( name \"Fly (Japan) (Rev 1)\" rom ( crc 33333333 ) )\n");
    ASSERT_EQ(runCli({"export-cht", (dir / "codes-sfc.xml").string(), (dir / "cht").string()}).status, 0);
    // Imports the whole exported folder into a new target.
    const CliResult imported = runCli(
        {"import-cht", (dir / "again-sfc.xml").string(), (dir / "cht").string(), "--dat", (dir / "snes.dat").string()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    // Each cheat is back on its own CRC. 33333333 comes back as a separate game under the DAT's
    // name, and the games are listed Fly, Fly (Rev 1), Race.
    EXPECT_EQ(
        testing_support::outlineOf(*testing_support::parseText(readBytes(dir / "again-sfc.xml"))),
        "Fly (Japan)\n  22222222\n    Wings [] = 7E0002:03\nFly (Japan) (Rev 1)\n  33333333\n    Jump [] = 7E0003:04\n"
        "Race (USA)\n  1A2B3C4D\n    Speed [] = 7E0000:01,7E0001:02\n");
}
