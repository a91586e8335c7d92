// quillet-cli runs that change the same files at once, and writes that must be all or nothing.
#include "ChildProcess.h"
#include "CliRunner.h"
#include "TestFiles.h"

#include "CodeFileWriter.h"
#include "Hardware.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

constexpr uid_t Nobody = 65534;

std::string codeFile(const std::string& outline)
{
    return model::codeFileText(*testing_support::treeFromOutline(outline));
}

} // namespace

TEST(ConcurrentWritesTest, MergeLoopsOnOneFileKeepEveryAddition)
{
    constexpr int Loops = 2;
    constexpr int MergesPerLoop = 40;
    TempDir dir;
    const std::string target = (dir / "codes-fc.xml").string();
    writeBytes(target, codeFile("Start\n  1\n"));
    for (int loop = 0; loop < Loops; ++loop)
        for (int merge = 0; merge < MergesPerLoop; ++merge)
            writeBytes(dir / ("source-" + std::to_string(loop) + "-" + std::to_string(merge) + ".xml"),
                       codeFile("Game " + std::to_string(loop) + "-" + std::to_string(merge) + "\n  "
                                + std::to_string(100 + loop * MergesPerLoop + merge) + "\n"));

    std::vector<pid_t> children;
    for (int loop = 0; loop < Loops; ++loop)
        children.push_back(testing_support::startChild([&, loop] {
            int added = 0;
            for (int merge = 0; merge < MergesPerLoop; ++merge) {
                const std::string source =
                    (dir / ("source-" + std::to_string(loop) + "-" + std::to_string(merge) + ".xml")).string();
                const CliResult result = runCli({"merge", target, source});
                added += result.status == 0 && result.out == "1 added, 0 updated\n" ? 1 : 0;
            }
            return added == MergesPerLoop ? 0 : 1;
        }));
    children.push_back(testing_support::startChild([&] {
        for (int format = 0; format < MergesPerLoop; ++format)
            if (runCli({"format", target}).status != 0)
                return 1;
        return 0;
    }));
    for (const pid_t child : children)
        EXPECT_EQ(testing_support::waitForChild(child), 0);

    const CliResult check = runCli({"check", target});
    EXPECT_EQ(check.out, target + ": " + std::to_string(1 + Loops * MergesPerLoop) + " games, "
                             + std::to_string(1 + Loops * MergesPerLoop) + " versions, 0 cheats, 0 duplicates\n");
}

TEST(ConcurrentWritesTest, MergeFolderThatCannotWriteOneFileWritesNone)
{
    TempDir dir;
    const fs::path mine = dir / "mine";
    const fs::path theirs = dir / "theirs";
    fs::create_directories(mine);
    fs::create_directories(theirs);
    for (int console = 0; console < model::HardwareCount; ++console) {
        const fs::path file = mine / model::HardwareCodeFileNames[console];
        writeBytes(file, codeFile("Old\n  1\n"));
        writeBytes(theirs / model::HardwareCodeFileNames[console], codeFile("New\n  2\n"));
        // The fifth file is one that the user may read but not write.
        const uid_t owner = console == 4 ? 0 : Nobody;
        ASSERT_EQ(::chown(file.c_str(), owner, owner), 0);
    }
    ASSERT_EQ(::chown(mine.c_str(), Nobody, Nobody), 0);

    const fs::path unwritable = mine / model::HardwareCodeFileNames[4];
    const int status = testing_support::runInChild([&] {
        if (!testing_support::dropPrivileges())
            return 9;
        const CliResult result = runCli({"merge-folder", mine.string(), theirs.string()});
        return result.status == 1 && result.err == unwritable.string() + ": error: ファイルを開けません。\n" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    for (int console = 0; console < model::HardwareCount; ++console)
        EXPECT_EQ(readBytes(mine / model::HardwareCodeFileNames[console]), codeFile("Old\n  1\n")) << console;
    EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), model::HardwareCount);
}
