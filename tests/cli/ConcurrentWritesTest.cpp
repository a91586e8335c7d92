// quillet-cli runs that change the same files at once, and writes that must be all or nothing.
#include "ChildProcess.h"
#include "CliRunner.h"
#include "LockHolder.h"
#include "TestFiles.h"

#include "CodeFileWriter.h"
#include "Hardware.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;
using testing_support::codeFileOf;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// The uid and gid given to files the child with dropped privileges must write, and to the lock
// held by a reader.
constexpr uid_t Nobody = 65534;

} // namespace

// Two children each merge 40 sources into one target while a third child reformats that target 40
// times. Every merge must report exactly one addition.
TEST(ConcurrentWritesTest, MergeLoopsOnOneFileKeepEveryAddition)
{
    constexpr int Loops = 2;
    constexpr int MergesPerLoop = 40;
    TempDir dir;
    const std::string target = (dir / "codes-fc.xml").string();
    // The target starts with one game.
    writeBytes(target, codeFileOf("Start\n  1\n"));
    // Each source holds one game with a unique name and a distinct CRC, so each merge adds exactly
    // one game.
    for (int loop = 0; loop < Loops; ++loop)
        for (int merge = 0; merge < MergesPerLoop; ++merge)
            writeBytes(dir / ("source-" + std::to_string(loop) + "-" + std::to_string(merge) + ".xml"),
                       codeFileOf("Game " + std::to_string(loop) + "-" + std::to_string(merge) + "\n  "
                                  + std::to_string(100 + loop * MergesPerLoop + merge) + "\n"));

    std::vector<pid_t> children;
    for (int loop = 0; loop < Loops; ++loop)
        children.push_back(testing_support::startChild([&, loop] {
            int added = 0;
            for (int merge = 0; merge < MergesPerLoop; ++merge) {
                const std::string source =
                    (dir / ("source-" + std::to_string(loop) + "-" + std::to_string(merge) + ".xml")).string();
                const CliResult result = runCli({"merge", target, source, "--porcelain"});
                // A merge counts only when it succeeds and reports exactly one game added and none
                // updated.
                added += result.status == 0 && result.out == "1 added, 0 updated\n" ? 1 : 0;
            }
            // The child exits with 0 only when all 40 of its merges counted.
            return added == MergesPerLoop ? 0 : 1;
        }));
    // Runs the formatter alongside the merges; any failed format makes it exit with 1.
    children.push_back(testing_support::startChild([&] {
        for (int format = 0; format < MergesPerLoop; ++format)
            if (runCli({"format", target}).status != 0)
                return 1;
        return 0;
    }));
    for (const pid_t child : children)
        EXPECT_EQ(testing_support::waitForChild(child), 0);

    // 1 + 2 × 40 = 81 games and 81 versions, so no merge was lost to a concurrent rewrite.
    const CliResult check = runCli({"check", target, "--porcelain"});
    EXPECT_EQ(check.out, target + ": " + std::to_string(1 + Loops * MergesPerLoop) + " games, "
                             + std::to_string(1 + Loops * MergesPerLoop) + " versions, 0 cheats, 0 duplicates\n");
}

// merge-folder with one file it may not write must change none of the files.
TEST(ConcurrentWritesTest, MergeFolderThatCannotWriteOneFileWritesNone)
{
    TempDir dir;
    const fs::path mine = dir / "mine";
    const fs::path theirs = dir / "theirs";
    fs::create_directories(mine);
    fs::create_directories(theirs);
    // For each console, mine holds Old and theirs holds New under the same file name.
    for (int console = 0; console < model::HardwareCount; ++console) {
        const fs::path file = mine / model::HardwareCodeFileNames[console];
        writeBytes(file, codeFileOf("Old\n  1\n"));
        writeBytes(theirs / model::HardwareCodeFileNames[console], codeFileOf("New\n  2\n"));
        // The fifth file is one that the user may read but not write.
        const uid_t owner = console == 4 ? 0 : Nobody;
        // Files owned by Nobody can be written after the privilege drop, but the root-owned fifth
        // file cannot.
        ASSERT_EQ(::chown(file.c_str(), owner, owner), 0);
    }
    // The folder is owned by Nobody as well, so the fifth file alone can be the reason nothing is
    // written.
    ASSERT_EQ(::chown(mine.c_str(), Nobody, Nobody), 0);

    const fs::path unwritable = mine / model::HardwareCodeFileNames[4];
    // The run happens in a child with dropped privileges; 9 means the drop failed.
    const int status = testing_support::runInChild([&] {
        if (!testing_support::dropPrivileges())
            return 9;
        const CliResult result = runCli({"merge-folder", mine.string(), theirs.string()});
        // The child exits with 0 only for status 1 and a single error that names the fifth file.
        return result.status == 1
                       && result.err
                              == unwritable.string()
                                     + ": error: ファイルを開けません。（アクセスが許可されていません）\n"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    // Every file still holds Old, including the four that could have been written.
    for (int console = 0; console < model::HardwareCount; ++console)
        EXPECT_EQ(readBytes(mine / model::HardwareCodeFileNames[console]), codeFileOf("Old\n  1\n")) << console;
    // The folder has exactly HardwareCount entries, so no extra file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), model::HardwareCount);
}

// Two imports creating one file take turns, and both keep their games.
TEST(ConcurrentWritesTest, TwoCreatorsOfOneFileBothKeepTheirGames)
{
    // Twenty fresh targets give the two creators many chances to collide.
    constexpr int Pairs = 20;
    TempDir dir;
    const std::string dat = (dir / "fc.dat").string();
    // The DAT gives each game name its CRC.
    writeBytes(dat, "game ( name \"First (USA)\" rom ( crc 11111111 ) )\n"
                    "game ( name \"Second (USA)\" rom ( crc 22222222 ) )\n");
    // One cheat file for each game.
    for (const char* game : {"First", "Second"})
        writeBytes(dir / (std::string(game) + " (USA).cht"), "cheat0_desc = \"Lives\"\ncheat0_code = \"0000:09\"\n");
    for (int pair = 0; pair < Pairs; ++pair) {
        const std::string target = (dir / ("codes-fc-" + std::to_string(pair) + ".xml")).string();
        std::vector<pid_t> creators;
        // Two children import into the same target at once, and the target does not exist yet.
        for (const char* game : {"First", "Second"})
            creators.push_back(testing_support::startChild([&, game] {
                const fs::path cht = dir / (std::string(game) + " (USA).cht");
                return runCli({"import-cht", target, cht.string(), "--dat", dat, "--console", "fc"}).status;
            }));
        for (const pid_t creator : creators)
            EXPECT_EQ(testing_support::waitForChild(creator), 0) << pair;
        // Both games are in the file, so neither creator's write replaced the other's.
        EXPECT_EQ(runCli({"check", target, "--porcelain"}).out,
                  target + ": 2 games, 2 versions, 2 cheats, 0 duplicates\n")
            << pair;
    }
}

// The wait for a busy file is said once and ends at the limit, with nothing written; a
// lock held by a user who may only read the file makes nobody wait. The holders hold for
// longer than any of these runs may wait.
TEST(ConcurrentWritesTest, WaitingForABusyFileIsBoundedAndSaid)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string target = (dir / "codes-fc.xml").string();
    const std::string source = (dir / "source.xml").string();
    writeBytes(target, codeFileOf("Old\n  1\n"));
    writeBytes(source, codeFileOf("New\n  2\n"));
    // Printed once before the wait; the busy error follows when the wait ends.
    const std::string waiting = target + ": 他のプログラムがファイルを使用しています。終わるのを待っています…\n";
    const std::string busy = target + ": error: 他のプログラムがファイルを使用しているため、ロックできませんでした。\n";
    // Returns the run's result and how long it took.
    const auto timed = [&](const std::vector<std::string>& arguments) {
        const auto start = std::chrono::steady_clock::now();
        const CliResult result = runCli(arguments);
        return std::make_pair(result, std::chrono::steady_clock::now() - start);
    };
    {
        // The lock is held as uid 0 for 10 seconds, longer than any wait below.
        const testing_support::LockHolder writer(target, 0, std::chrono::seconds(10));
        ASSERT_TRUE(writer.held());
        // --wait 2 waits at least two seconds, then fails with the waiting line and then the busy
        // error.
        const auto [waited, took] = timed({"merge", target, source, "--wait", "2"});
        EXPECT_EQ(waited.status, 1);
        EXPECT_EQ(waited.err, waiting + busy);
        EXPECT_GE(took, std::chrono::seconds(2));

        // --wait 0 fails at once with only the busy error.
        const auto [refused, tookNoTime] = timed({"merge", target, source, "--wait", "0"});
        EXPECT_EQ(refused.err, busy);
        EXPECT_LT(tookNoTime, std::chrono::seconds(2));
        // Neither failed merge wrote to the target.
        EXPECT_EQ(readBytes(target), codeFileOf("Old\n  1\n"));
    }
    // A wait that is not a number is a usage error.
    EXPECT_EQ(runCli({"merge", target, source, "--wait", "soon"}).status, 2);

    // The lock is held by a uid that may only read the file, so the merge does not wait and
    // succeeds.
    const testing_support::LockHolder reader(target, Nobody, std::chrono::seconds(10));
    EXPECT_EQ(runCli({"merge", target, source, "--wait", "2"}).status, 0);
}
