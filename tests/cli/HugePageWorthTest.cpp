/*
 * Checks cli::worthHugePages, which decides from a command line whether a run should restart with
 * the huge-page heap. A file truncated to HugePageWorthBytes is large enough. check, format and
 * lint are never worth it, even on that file; dups and merge are worth it when it is given. Small
 * files, folders and missing files are not worth it.
 */
#include "HugePageWorth.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// Only commands that build whole trees restart, and only for large enough files.
TEST(HugePageWorthTest, OnlyTreeBuildingCommandsOnLargeFilesRestart)
{
    testing_support::TempDir dir;
    const std::string small = (dir / "small.xml").string();
    const std::string large = (dir / "large.xml").string();
    testing_support::writeBytes(small, "<database fmtver=\"1.0\"/>");
    const int fd = ::open(large.c_str(), O_CREAT | O_WRONLY, 0644);
    // ftruncate gives the file its size without writing any data.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(cli::HugePageWorthBytes)), 0);
    ::close(fd);
    struct Case {
        std::vector<std::string> arguments;
        bool worth;
    };
    const Case cases[] = {
        {{}, false},
        {{"--version"}, false},
        {{"check", large}, false},
        {{"format", large}, false},
        {{"lint", large}, false},
        {{"dups", small}, false},
        {{"dups", large}, true},
        {{"merge", small, large, "-o", small}, true},
        {{"lint", dir.path().string()}, false},
        {{"dups", (dir / "missing.xml").string()}, false},
    };
    for (const Case& test : cases) {
        std::string call;
        for (const std::string& argument : test.arguments)
            call += argument + " ";
        // The joined arguments tell which case failed.
        EXPECT_EQ(cli::worthHugePages(test.arguments), test.worth) << call;
    }
}
