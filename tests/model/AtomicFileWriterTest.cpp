/*
 * Checks that writing a code file replaces the target as a whole. The old bytes survive every
 * failure, the file mode and a symbolic link are kept, and no temporary file stays in the folder.
 * Failing cases write in a child process through runInChild, where privileges can be dropped or
 * the file size limited without touching the test process. The child reports back through its exit
 * code, which writeAndReport produces. The last test kills writers at spread-out moments and reads
 * the file each time.
 */
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "Thrown.h"
#include "ChildProcess.h"
#include "Exceptions.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "Utf.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include "Hardware.h"

#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <thread>

namespace fs = boost::filesystem;
using model::Node;
using testing_support::folderListing;
using testing_support::readBytes;
using testing_support::runInChild;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

const std::string OldBytes = "old content that must survive\n";

// Each game has one version of 50 cheats. With the defaults the text is well above the 64 KiB
// limit used below, as the assert there checks.
Node::Ptr largeTree(int games = 200, const std::string& code = "1234:56,1234:57,1234:58")
{
    std::string outline;
    for (int game = 0; game < games; ++game) {
        outline += "Game " + std::to_string(game) + "\n  " + std::to_string(10000000 + game) + "\n";
        for (int cheat = 0; cheat < 50; ++cheat)
            outline += "    Cheat " + std::to_string(cheat) + " [someone] = " + code + "\n";
    }
    return testing_support::treeFromOutline(outline);
}

// Exit codes of the writing child.
constexpr int Wrote = 0;
constexpr int RefusedWithStreamError = 1;
constexpr int CouldNotDropPrivileges = 2;

// `named` is what the error must name: the target, or the folder that cannot be written.
int writeAndReport(const fs::path& target, const Node& root, const fs::path& named)
{
    try {
        model::writeCodeFile(target, root);
        return Wrote;
    } catch (const model::stream_error& error) {
        // A stream_error that names a different file gives 10, which matches neither expected
        // code, so the test fails on the status.
        return error.file == model::pathToUtf16(named) ? RefusedWithStreamError : Wrote + 10;
    }
}

void chmodPath(const fs::path& path, mode_t mode)
{
    // ASSERT_EQ can only be used in a function returning void.
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

} // namespace

TEST(AtomicFileWriterTest, ReplacesTheFileKeepingItsPermissions)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, OldBytes);
    chmodPath(target, 0640);

    const Node::Ptr tree = testing_support::treeFromOutline("A\n");
    model::writeCodeFile(target, *tree);
    EXPECT_EQ(readBytes(target), model::codeFileText(*tree));
    // Only the permission bits are compared; the file type bits are masked off.
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Only the target is left in the folder, with no temporary or backup file.
    EXPECT_EQ(folderListing(dir.path()), "codes-fc.xml\n");
}

TEST(AtomicFileWriterTest, WritesThroughASymbolicLink)
{
    TempDir dir;
    fs::create_directory(dir / "real");
    writeBytes(dir / "real" / "codes-md.xml", OldBytes);
    // The link target is relative, so it is resolved from the link's folder.
    fs::create_symlink("real/codes-md.xml", dir / "link.xml");

    const Node::Ptr tree = testing_support::treeFromOutline("B\n");
    model::writeCodeFile(dir / "link.xml", *tree);
    // The link stays a link, and the new bytes land in the file it points to.
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_EQ(readBytes(dir / "real" / "codes-md.xml"), model::codeFileText(*tree));
    EXPECT_EQ(folderListing(dir / "real"), "codes-md.xml\n");
}

TEST(AtomicFileWriterTest, MissingFolderOrFolderTargetIsRefused)
{
    TempDir dir;
    fs::create_directory(dir / "codes-gb.xml");
    // A missing folder is named: that is what the user has to make.
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "missing" / "codes-fc.xml",
         "ファイルを開けません。（フォルダ " + (dir / "missing").string() + " がありません）"},
        {dir / "codes-gb.xml", "ファイルを開けません。（フォルダです）"},
    };
    for (const auto& [target, message] : cases) {
        if (const auto error =
                testing_support::thrown<model::stream_error>([&] { model::writeEmptyCodeFile(target); })) {
            EXPECT_EQ(error->what(), message);
            EXPECT_EQ(error->file, model::pathToUtf16(target));
        } else {
            ADD_FAILURE() << target;
        }
    }
    // The writer must not create the missing folder.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_TRUE(fs::is_directory(dir / "codes-gb.xml"));
    EXPECT_EQ(folderListing(dir.path()), "codes-gb.xml\n");
}

TEST(AtomicFileWriterTest, ReadOnlyFolderOrFileKeepsTheOldBytes)
{
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        bool namesFolder;
    };
    // A read-only folder prevents any new file next to the target, so the error names the folder.
    // A read-only file in a writable folder is named itself.
    for (const Case& c : {Case{"read-only folder", 0555, 0666, true}, Case{"read-only file", 0777, 0444, false}}) {
        TempDir dir;
        const fs::path target = dir / "codes-fc.xml";
        const fs::path named = c.namesFolder ? dir.path() : target;
        writeBytes(target, OldBytes);
        chmodPath(target, c.fileMode);
        chmodPath(dir.path(), c.folderMode);

        const Node::Ptr tree = largeTree();
        // Privileges are dropped in the child because a privileged process is not held back by
        // mode bits. If they cannot be dropped, the child exits with 2 and the status check fails.
        const int status = runInChild([&] {
            return testing_support::dropPrivileges() ? writeAndReport(target, *tree, named) : CouldNotDropPrivileges;
        });
        EXPECT_EQ(status, RefusedWithStreamError) << c.name;
        EXPECT_EQ(readBytes(target), OldBytes) << c.name;
        EXPECT_EQ(folderListing(dir.path()), "codes-fc.xml\n") << c.name;
        // Makes the folder writable again once the case is done.
        chmodPath(dir.path(), 0755);
    }
}

TEST(AtomicFileWriterTest, FullDiskKeepsTheOldBytes)
{
    TempDir dir;
    const fs::path target = dir / "codes-gba.xml";
    writeBytes(target, OldBytes);
    const Node::Ptr tree = largeTree();
    ASSERT_GT(model::codeFileText(*tree).size(), 64u * 1024);

    const int status = runInChild([&] {
        // Limits the files this child may write to 64 KiB, so the write fails part-way as on a
        // full disk.
        testing_support::limitFileSize(64 * 1024);
        return writeAndReport(target, *tree, target);
    });
    EXPECT_EQ(status, RefusedWithStreamError);
    EXPECT_EQ(readBytes(target), OldBytes);
    EXPECT_EQ(folderListing(dir.path()), "codes-gba.xml\n");
}

// Wherever the save was killed, the next read finds the old or the new bytes whole (after
// an in-place write it settles what the kill left) and no backup is left behind.
TEST(AtomicFileWriterTest, KilledWhileWritingLeavesOldOrNewBytes)
{
    // The test runs once with the file as is and once with a second hard link to it.
    for (const bool hardLinked : {false, true}) {
        TempDir dir;
        const fs::path target = dir / "codes-gba.xml";
        // The two codes have different lengths, so the two texts differ. Kill points alternate
        // between them, so each write changes the bytes.
        const Node::Ptr trees[] = {largeTree(2000, "02000000:000000FE"), largeTree(2000, "0200:00")};
        const std::string bytes[] = {model::codeFileText(*trees[0]), model::codeFileText(*trees[1])};
        writeBytes(target, bytes[0]);
        if (hardLinked)
            fs::create_hard_link(target, dir / "second-name");

        // One full write is timed so the kill points can be spread over its length.
        const auto start = std::chrono::steady_clock::now();
        model::writeCodeFile(target, *trees[1]);
        const auto oneWrite = std::chrono::steady_clock::now() - start;

        constexpr int KillPoints = 24;
        for (int point = 0; point <= KillPoints; ++point) {
            const pid_t writer = testing_support::startChild([&] {
                model::writeCodeFile(target, *trees[point % 2]);
                return 0;
            });
            // Waits point/24 of one write: point 0 kills at once and point 24 after a whole
            // write's time.
            std::this_thread::sleep_for(oneWrite * point / KillPoints);
            ::kill(writer, SIGKILL);
            testing_support::waitForChild(writer);

            // The read settles whatever the kill left before the bytes are compared.
            model::readCodeFile(target);
            const std::string after = readBytes(target);
            const bool whole = after == bytes[0] || after == bytes[1];
            for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
                const std::string name = entry.path().filename().string();
                if (name == "codes-gba.xml" || name == "second-name")
                    continue;
                // Any other entry left behind must be a hidden file ending in .tmp or -lock, and
                // its name must not be taken for a code file.
                EXPECT_EQ(name.front(), '.') << name;
                EXPECT_TRUE(name.substr(name.size() - 4) == ".tmp" || name.substr(name.size() - 5) == "-lock") << name;
                EXPECT_FALSE(model::hardwareFromFileName(entry.path())) << name;
            }
            EXPECT_TRUE(whole) << "killed at point " << point << (hardLinked ? " (hard link)" : "");
            if (!whole)
                writeBytes(target, bytes[0]);
        }
    }
}
