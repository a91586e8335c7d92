// quillet-cli run as a program, as users and attackers run it: killed at each system call
// of an in-place write, installed setuid, and waiting on a lock.
#include "ChildProcess.h"
#include "TestFiles.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

constexpr uid_t Owner = 1000;
constexpr uid_t Nobody = 65534;
constexpr auto ProgramLimit = std::chrono::seconds(20);
// The leak checker of a sanitizer build cannot work under strace.
constexpr const char* LeakCheckOff = "ASAN_OPTIONS=detect_leaks=0";

struct ProgramResult {
    int status = -1; // exit status, 128 + signal, or -1 when it had to be stopped
    std::string out;
    std::string err;
};

// Runs `arguments` (the program first) as `uid` (0: as we are), with output in files
// under `dir` and, unless `withInput`, its standard input closed; stops it after
// ProgramLimit.
ProgramResult runProgram(const std::vector<std::string>& arguments, const TempDir& dir, uid_t uid = 0,
                         bool withInput = true)
{
    const fs::path out = dir / "out.txt";
    const fs::path err = dir / "err.txt";
    for (const fs::path& file : {out, err}) {
        writeBytes(file, "");
        ::chmod(file.c_str(), 0666);
    }
    const pid_t child = testing_support::startChild([&] {
        if (uid != 0 && !testing_support::becomeUser(uid, uid))
            return 120;
        ::dup2(::open(out.c_str(), O_WRONLY), 1);
        ::dup2(::open(err.c_str(), O_WRONLY), 2);
        if (!withInput)
            ::close(0);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        return 121;
    });
    ProgramResult result;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > ProgramLimit) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readBytes(out);
    result.err = readBytes(err);
    fs::remove(out);
    fs::remove(err);
    return result;
}

// A code file of `games` games with LF line ends, which `format` rewrites with CR LF:
// more than a mebibyte, so that each copy of it takes several writes.
std::string looseCodeFile(int games)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<database fmtver=\"1.0\">\n";
    for (int game = 0; game < games; ++game) {
        text += "<game title=\"Game " + std::to_string(game) + "\"><version CRC=\"" + std::to_string(10000000 + game)
                + "\" codeCount=\"20\" title=\"\">\n";
        for (int cheat = 0; cheat < 20; ++cheat)
            text +=
                "<cheat format=\"Raw\" hacker=\"Ann\" name=\"Cheat " + std::to_string(cheat) + "\">1234:56</cheat>\n";
        text += "</version></game>\n";
    }
    return text + "</database>\n";
}

} // namespace

// Killed at each system call that writes, syncs, renames or removes during an in-place
// write (the file has a second name, so it is written in place), the next check reads
// the file whole, old or new, and no backup is left.
TEST(ProgramTest, AKilledInPlaceWriteLeavesAFileTheNextCheckReadsWhole)
{
    struct Call {
        const char* name;
        int count; // how many a whole run makes, at least
    };
    const Call calls[] = {{"write", 3},     {"pwrite64", 9},  {"fsync", 5},
                          {"ftruncate", 1}, {"renameat2", 1}, {"unlink", 2}};
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    const std::string oldBytes = looseCodeFile(2500);
    writeBytes(target, oldBytes);
    fs::create_hard_link(target, dir / "second-name");
    ASSERT_EQ(runProgram({QUILLET_CLI_PROGRAM, "format", target.string()}, dir).status, 0);
    const std::string newBytes = readBytes(target);
    ASSERT_NE(newBytes.size(), oldBytes.size());
    const std::string counts = target.string() + ": 2500 games, 2500 versions, 50000 cheats, 0 duplicates\n";

    for (const Call& call : calls)
        for (int when = 1; when <= call.count; ++when) {
            const std::string point = std::string(call.name) + " #" + std::to_string(when);
            writeBytes(target, oldBytes);
            const std::string inject =
                "inject=" + std::string(call.name) + ":signal=SIGKILL:when=" + std::to_string(when);
            const ProgramResult killed = runProgram(
                {"strace", "-f", "-o", "/dev/null", "-e", inject, "-e", "trace=" + std::string(call.name), "env",
                 "GLIBC_TUNABLES=glibc.malloc.hugetlb=0", LeakCheckOff, QUILLET_CLI_PROGRAM, "format", target.string()},
                dir);
            EXPECT_NE(killed.status, 0) << point; // strace passes the kill on

            const ProgramResult check = runProgram({QUILLET_CLI_PROGRAM, "check", target.string(), "--porcelain"}, dir);
            EXPECT_EQ(check.status, 0) << point << "\n" << check.err;
            EXPECT_EQ(check.out, counts) << point;
            const std::string after = readBytes(target);
            EXPECT_TRUE(after == oldBytes || after == newBytes) << point;
            for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
                EXPECT_EQ(entry.path().string().find("backup"), std::string::npos) << point << ": " << entry.path();
        }
}

// glibc ignores its tunables in a setuid program, so the restart that adds one must not
// happen there, or it would never end.
TEST(ProgramTest, ASetuidCopyRunsOnce)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the leak checker cannot read a setuid program's own process files; the optimised build runs this";
#endif
    TempDir dir;
    const fs::path program = dir / "quillet-cli";
    fs::copy_file(QUILLET_CLI_PROGRAM, program);
    ASSERT_EQ(::chown(program.c_str(), Owner, Owner), 0);
    ASSERT_EQ(::chmod(program.c_str(), 04755), 0);
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, looseCodeFile(1));

    const ProgramResult result = runProgram({program.string(), "check", target.string(), "--porcelain"}, dir, Nobody);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, target.string() + ": 1 game, 1 version, 20 cheats, 0 duplicates\n");
}

// Reading standard input that is closed fails with our message, not the library's.
TEST(ProgramTest, AClosedInputIsReportedInOurWords)
{
    TempDir dir;
    const ProgramResult result = runProgram({QUILLET_CLI_PROGRAM, "validate", "fc", "-"}, dir, 0, false);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "-: error: ファイルを読み込めません。\n");
}

// A file that another program rewrites after the run's last look at it, just before the
// new file takes its place (the run is held there by strace), is never overwritten: the
// swap shows the change and puts their file back.
TEST(ProgramTest, AFileRewrittenJustBeforeTheSwapIsNotOverwritten)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    const fs::path source = dir / "source.xml";
    writeBytes(target, looseCodeFile(1));
    writeBytes(source, looseCodeFile(2));
    const std::string theirs = looseCodeFile(3);
    for (const bool inPlace : {true, false}) {
        writeBytes(target, looseCodeFile(1));
        const pid_t run = testing_support::startChild([&] {
            // The second rename is the swap; the first gives the lock file its name.
            ::execlp("strace", "strace", "-f", "-o", "/dev/null", "-e", "inject=renameat2:delay_enter=1500000:when=2",
                     "-e", "trace=renameat2", "env", "GLIBC_TUNABLES=glibc.malloc.hugetlb=0", LeakCheckOff,
                     QUILLET_CLI_PROGRAM, "merge", target.c_str(), source.c_str(), static_cast<char*>(nullptr));
            return 121;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        if (inPlace) {
            writeBytes(target, theirs); // as cp does: the same file, new bytes
        } else {
            writeBytes(dir / "theirs.tmp", theirs);
            fs::rename(dir / "theirs.tmp", target);
        }
        EXPECT_EQ(testing_support::waitForChild(run), 1) << inPlace;
        EXPECT_EQ(readBytes(target), theirs) << inPlace;
    }
}

// The program speaks the language of the environment, whether or not that locale is
// installed: Japanese for ja, C or nothing, English for any other.
TEST(ProgramTest, SpeaksTheUsersLanguage)
{
    TempDir dir;
    const std::string missing = (dir / "missing.xml").string();
    const std::string games = (dir / "games.xml").string();
    writeBytes(games, "<games/>");
    const std::string english = missing + ": error: Cannot open the file. (No such file or folder)\n" + games
                                + ": error: There is no database element.\n";
    const std::string japanese = missing + ": error: ファイルを開けません。（ファイルまたはフォルダがありません）\n"
                                 + games + ": error: database要素がありません。\n";
    struct Case {
        const char* language;
        const char* lang;
        std::string err;
    };
    const Case cases[] = {
        {"", "en_US.UTF-8", english}, {"", "xx_YY.UTF-8", english},      {"", "ja_JP.UTF-8", japanese},
        {"", "C.UTF-8", japanese},    {"de:en", "ja_JP.UTF-8", english},
    };
    for (const Case& test : cases) {
        const ProgramResult result =
            runProgram({"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", std::string("LANGUAGE=") + test.language,
                        std::string("LANG=") + test.lang, QUILLET_CLI_PROGRAM, "check", missing, games},
                       dir);
        EXPECT_EQ(result.status, 1) << test.lang;
        EXPECT_EQ(result.err, test.err) << test.language << " " << test.lang;
    }
}

// A save whose last step, making the new name durable, fails says so instead of passing
// the new bytes off as safely written.
TEST(ProgramTest, AFailedSyncOfTheFolderAfterTheSwapIsAnError)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    const fs::path source = dir / "source.xml";
    writeBytes(target, looseCodeFile(1));
    writeBytes(source, looseCodeFile(2));
    // The first sync is the new file's, the second the folder's after the swap.
    const ProgramResult result =
        runProgram({"strace", "-f", "-o", "/dev/null", "-e", "inject=fsync:error=EIO:when=2", "-e", "trace=fsync",
                    "env", LeakCheckOff, QUILLET_CLI_PROGRAM, "merge", target.string(), source.string()},
                   dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, target.string() + ": error: ファイルに書き込めません。（入出力エラーです）\n");
}

// A large file is synced part by part while it is written. When one of those syncs fails,
// the save fails, although the final sync, which no longer sees that error, succeeds.
TEST(ProgramTest, AFailedSyncWhileWritingIsAnError)
{
    TempDir dir;
    const fs::path source = dir / "codes-fc.xml";
    const fs::path target = dir / "formatted.xml";
    writeBytes(source, looseCodeFile(4000)); // more than 4 MiB as written
    const ProgramResult result = runProgram(
        {"strace", "-f", "-o", "/dev/null", "-e", "inject=fdatasync:error=EIO:when=1", "-e", "trace=fdatasync", "env",
         LeakCheckOff, QUILLET_CLI_PROGRAM, "format", source.string(), "-o", target.string()},
        dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, target.string() + ": error: ファイルに書き込めません。（入出力エラーです）\n");
    EXPECT_FALSE(fs::exists(target));
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>{"codes-fc.xml"});
}
