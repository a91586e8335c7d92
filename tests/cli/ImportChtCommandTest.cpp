// quillet-cli import-cht: RetroArch cheat files merged into a code file.
#include "ChildProcess.h"
#include "CliRunner.h"
#include "EnglishTexts.h"
#include "TestFiles.h"

#include "CodeFileWriter.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <thread>

#include <chrono>

#include <sys/stat.h>

namespace fs = boost::filesystem;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::treeFromOutline;
using testing_support::writeBytes;

namespace {

// The count lines of an import of the fixture's folder.
const std::string TwoSkippedOfTheFixture = "スキップ 1: この機種のゲームジーニーコード\n"
                                           "スキップ 1: DATにCRCがありません\n";

// A folder with a DAT of two games and cheat files for them and for a game it lacks.
struct ImportFixture {
    // The DAT knows Race and Fly but not Unknown, so one cheat file is skipped for its missing
    // CRC.
    ImportFixture()
    {
        writeBytes(dir / "snes.dat", "clrmamepro ( name \"SNES\" )\n"
                                     "game ( name \"Race (USA)\" rom ( name \"Race (USA).sfc\" crc 1a2b3c4d ) )\n"
                                     "game ( name \"Fly (Japan)\" rom ( name \"Fly (Japan).sfc\" crc 22222222 ) )\n");
        fs::create_directories(dir / "cht");
        // Three cheats: a code without a colon, a Game Genie code that is skipped, and a lowercase
        // code that is read as uppercase.
        writeBytes(dir / "cht/Race (USA) (Action Replay).cht",
                   "cheats = 3\n"
                   "cheat0_desc = \"Speed\"\ncheat0_code = \"7E0000FF\"\n"
                   "cheat1_desc = \"Genie\"\ncheat1_code = \"C2DC-8405\"\n"
                   "cheat2_desc = \"Lives\"\ncheat2_code = \"7e0001:09\"\n");
        // Two codes joined by +, the second with no colon, come out as 7E0002:01,7E0003:02.
        writeBytes(dir / "cht/Fly (Japan).cht", "cheat0_desc = \"Wings\"\ncheat0_code = \"7E0002:01+7E000302\"\n");
        writeBytes(dir / "cht/Unknown (USA).cht", "cheat0_desc = \"Lost\"\ncheat0_code = \"7E0004:01\"\n");
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    TempDir dir;
};

} // namespace

TEST(ImportChtCommandTest, CreatesTheTargetAndReportsWhatItSkipped)
{
    const ImportFixture fixture;
    const std::string target = fixture.path("codes-sfc.xml");
    // --author sets the hacker of every imported cheat, and --log lists each skip and each
    // addition.
    const CliResult result = runCli(
        {"import-cht", target, fixture.path("cht"), "--dat", fixture.path("snes.dat"), "--author", "Ann", "--log"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string cht = fixture.path("cht") + "/";
    // With --log, each skipped cheat is named with its file and reason, then each added game by
    // its path, then the per-reason counts and the totals.
    EXPECT_EQ(result.out,
              cht + "Race (USA) (Action Replay).cht: skipped: この機種のゲームジーニーコード [Genie]\n" + cht
                  + "Unknown (USA).cht: skipped: DATにCRCがありません [Lost]\n"
                    "/Fly (Japan) Added.\n"
                    "/Race (USA) Added.\n"
                  + TwoSkippedOfTheFixture + "ゲーム 2、バージョン 2、チート 3 を取り込みました（スキップ 2）\n");
    // The colon is put after the six-digit address, and hex is written in uppercase.
    EXPECT_EQ(readBytes(target), testing_support::codeFileOf("Fly (Japan)\n"
                                                             "  22222222\n"
                                                             "    Wings [Ann] = 7E0002:01,7E0003:02\n"
                                                             "Race (USA)\n"
                                                             "  1A2B3C4D\n"
                                                             "    Speed [Ann] = 7E0000:FF\n"
                                                             "    Lives [Ann] = 7E0001:09\n"));
}

// In English, as a user whose language is not Japanese reads it.
TEST(ImportChtCommandTest, MergesIntoAnExistingTarget)
{
    // While english lives, messages come out in English.
    const testing_support::EnglishTexts english;
    ASSERT_TRUE(english.loaded);
    const ImportFixture fixture;
    const std::string target = fixture.path("my-list-sfc.xml");
    // The target's game is called Race, not Race (USA). The cheats land under /Race, so the match
    // is by CRC.
    writeBytes(target, testing_support::codeFileOf("Race\n  1A2B3C4D\n    Speed [] = 7E0000:01\n"));
    const CliResult result = runCli({"import-cht", target, fixture.path("cht/Race (USA) (Action Replay).cht"), "--dat",
                                     fixture.path("snes.dat"), "--log", "-o", fixture.path("out.xml")});
    EXPECT_EQ(result.status, 0) << result.err;
    // Speed, already there with another code, is updated; Lives is added.
    EXPECT_EQ(result.out, fixture.path("cht/Race (USA) (Action Replay).cht")
                              + ": skipped: a Game Genie code of this system [Genie]\n"
                                "/Race/CRC:1A2B3C4D/Speed [] Updated.\n"
                                "/Race/CRC:1A2B3C4D/Lives [] Added.\n"
                                "1 skipped: a Game Genie code of this system\n"
                                "1 game, 1 version, 2 cheats imported, 1 skipped\n");
    // With -o, the merged result goes to out.xml.
    EXPECT_EQ(readBytes(fixture.path("out.xml")),
              testing_support::codeFileOf("Race\n  1A2B3C4D\n    Speed [] = 7E0000:FF\n"
                                          "    Lives [] = 7E0001:09\n"));
}

// The same files again: every cheat is already there, nothing is imported or written (the
// file keeps its modification time), and that is no failure. The counts as a script reads
// them, the reasons by their fixed names.
TEST(ImportChtCommandTest, ImportingTheSameAgainChangesNothing)
{
    const ImportFixture fixture;
    const std::string target = fixture.path("codes-sfc.xml");
    // The first import creates the target.
    ASSERT_EQ(runCli({"import-cht", target, fixture.path("cht"), "--dat", fixture.path("snes.dat")}).status, 0);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    const std::string bytes = readBytes(target);
    // The pause makes any rewrite show up as a changed modification time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const CliResult again =
        runCli({"import-cht", target, fixture.path("cht"), "--dat", fixture.path("snes.dat"), "--porcelain"});
    EXPECT_EQ(again.status, 0) << again.err;
    // --porcelain gives the reasons as game-genie and no-crc and counts the 3 cheats already
    // present.
    EXPECT_EQ(again.out, "1 skipped: game-genie\n1 skipped: no-crc\n3 cheats already there\n"
                         "0 games, 0 versions, 0 cheats imported, 2 skipped\n");
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The same inode and times show the file was neither replaced nor rewritten.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(readBytes(target), bytes);
}

TEST(ImportChtCommandTest, UnreadableFilesAreLeftOutAndMakeTheRunFail)
{
    const ImportFixture fixture;
    writeBytes(fixture.dir / "cht/Broken.cht", "cheats = 1\njunk without equals\n");
    const std::string target = fixture.path("codes-sfc.xml");
    const CliResult result = runCli({"import-cht", target, fixture.path("cht"), "--dat", fixture.path("snes.dat")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, fixture.path("cht/Broken.cht") + ":2: error: 「=」がありません\n");
    // The other files are still imported and counted, but the broken one makes the status 1.
    EXPECT_EQ(result.out, TwoSkippedOfTheFixture + "ゲーム 2、バージョン 2、チート 3 を取り込みました（スキップ 2）\n");
    // The target is written despite the failure.
    EXPECT_TRUE(fs::exists(target));
}

// A subfolder its user may not read is named by itself; the rest is imported.
TEST(ImportChtCommandTest, AnUnreadableSubfolderIsLeftOut)
{
    const ImportFixture fixture;
    fs::create_directories(fixture.dir / "cht/locked");
    writeBytes(fixture.dir / "cht/locked/Race (USA).cht", "cheat0_desc = \"Hidden\"\ncheat0_code = \"7E0009:01\"\n");
    ::chmod((fixture.dir / "cht/locked").c_str(), 0);
    ::chmod(fixture.dir.path().c_str(), 0777);
    const std::string target = fixture.path("codes-sfc.xml");
    CliResult result;
    // The run happens with dropped privileges, so the locked folder cannot be read; 2 means the
    // drop failed.
    const int status = testing_support::runInChild([&] {
        if (!testing_support::dropPrivileges())
            return 2;
        // The whole check is made in the child, and its exit status carries the result.
        result = runCli({"import-cht", target, fixture.path("cht"), "--dat", fixture.path("snes.dat")});
        const bool expected =
            result.status == 1
            && result.err
                   == fixture.path("cht/locked") + ": error: ファイルを開けません。（アクセスが許可されていません）\n"
            && result.out
                   == TwoSkippedOfTheFixture + "ゲーム 2、バージョン 2、チート 3 を取り込みました（スキップ 2）\n";
        return expected ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(target));
}

// Each case fails before writing, so the target is never created.
TEST(ImportChtCommandTest, NothingIsWrittenWhenNothingCanBeImported)
{
    const ImportFixture fixture;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const std::string target = fixture.path("codes-sfc.xml");
    const std::string unknown = fixture.path("cht/Unknown (USA).cht");
    // Cases in order: only an unknown game, so nothing is imported; a missing DAT; no --dat; a
    // target name without a console and no --console; no cheat files.
    const Case cases[] = {
        {{"import-cht", target, unknown, "--dat", fixture.path("snes.dat")}, 1, ""},
        {{"import-cht", target, unknown, "--dat", fixture.path("missing.dat")},
         1,
         fixture.path("missing.dat") + ": error: ファイルを開けません。（ファイルまたはフォルダがありません）\n"},
        {{"import-cht", target, unknown},
         2,
         "quillet-cli: --dat が必要です。DATファイルがゲームのCRCを示します\n"
         "使い方: quillet-cli import-cht TARGET CHT... --dat DAT... [--console KEY]\n"
         "    [--author NAME] [-o OUT] [--log] [--force] [--wait SECONDS] [--porcelain]\n"},
        {{"import-cht", fixture.path("codes.xml"), unknown, "--dat", fixture.path("snes.dat")}, 2, ""},
        {{"import-cht", target, "--dat", fixture.path("snes.dat")}, 2, ""},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments[2];
        // Errors are compared only where the case gives text or the status is not 2.
        if (c.status != 2 || !c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        }
        EXPECT_FALSE(fs::exists(target));
    }
}
