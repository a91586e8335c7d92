// A file changed on disk by someone else since it was read is not overwritten unasked, and
// several files are written as one.
#include "AtomicFileWriter.h"
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"
#include "FileLock.h"
#include "TestFiles.h"
#include "Thrown.h"
#include "TreeText.h"
#include "Utf.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace fs = boost::filesystem;
using model::FileStamp;
using model::Node;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::thrown;
using testing_support::writeBytes;

namespace {

// Each game title gets one tree, built on first use and kept in a function-local map for every
// later test. A reference into a std::map stays valid as other names are added. Each tree has one
// version, 01234567, holding the cheat "Speed [Ann]".
const Node::Ptr& treeNamed(const std::string& game)
{
    static std::map<std::string, Node::Ptr> trees;
    // For a new title, operator[] inserts a null pointer, which the check below replaces with a
    // built tree.
    Node::Ptr& tree = trees[game];
    if (!tree)
        tree = testing_support::treeFromOutline(game + "\n  01234567\n    Speed [Ann] = 1234:56\n");
    return tree;
}

// Reads `path` and returns its stamp.
FileStamp readStamp(const fs::path& path)
{
    FileStamp stamp;
    // The tree read is thrown away; only the stamp filled through the pointer is kept.
    model::readCodeFile(path, &stamp);
    return stamp;
}

} // namespace

// A code file of ours ("Mine"), read, with the stamp of what was read.
class WriteAfterChangeTest : public ::testing::Test {
protected:
    // Each test starts with "Mine" on disk and a stamp of exactly those bytes.
    WriteAfterChangeTest()
    {
        model::writeCodeFile(target, *treeNamed("Mine"));
        stamp = readStamp(target);
    }

    TempDir dir;
    // target is built from dir, so dir must stay declared before it: members are constructed in
    // declaration order.
    const fs::path target = dir / "codes-fc.xml";
    FileStamp stamp;
};

TEST_F(WriteAfterChangeTest, ChangedFileIsRefusedUnlessForced)
{
    // Another program writes the file after we read it.
    const std::string theirs = model::codeFileText(*treeNamed("Theirs"));
    writeBytes(target, theirs);
    // Passing the stamp taken before the other program wrote makes the write refuse.
    const auto error = thrown<model::changed_error>([&] { model::writeCodeFile(target, *treeNamed("Ours"), stamp); });
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), model::ChangedOnDiskMessage);
    EXPECT_EQ(error->file, model::pathToUtf16(target));
    EXPECT_EQ(readBytes(target), theirs);
    // The refused write leaves no extra file behind in the folder.
    EXPECT_EQ(testing_support::folderListing(dir.path()), "codes-fc.xml\n");

    // Without the stamp (the user's word) it is overwritten.
    model::writeCodeFile(target, *treeNamed("Ours"));
    EXPECT_EQ(readBytes(target), model::codeFileText(*treeNamed("Ours")));
}

TEST_F(WriteAfterChangeTest, SameBytesRewrittenOrTouchedCountAsUnchanged)
{
    // Rewritten by a program that saves through a new file, with the same bytes, later.
    const std::string bytes = readBytes(target);
    // Removing and recreating the file gives a new file with identical bytes. The utime call below
    // then moves its times to 1000000000 seconds after the epoch. The write with the old stamp
    // still succeeds, so neither change alone counts as a change.
    fs::remove(target);
    writeBytes(target, bytes);
    struct utimbuf later {
        1000000000, 1000000000
    };
    ASSERT_EQ(::utime(target.c_str(), &later), 0);
    const FileStamp written = model::writeCodeFile(target, *treeNamed("Ours"), stamp);

    // The stamp a write returns is the one a following write checks against.
    EXPECT_EQ(written, readStamp(target));
    // This chains: the stamp returned by one write is accepted by the next.
    model::writeCodeFile(target, *treeNamed("Again"), written);
    EXPECT_EQ(readBytes(target), model::codeFileText(*treeNamed("Again")));
}

TEST_F(WriteAfterChangeTest, DeletedFileCountsAsChanged)
{
    // Once the file is gone, the old stamp no longer matches, and the write does not recreate the
    // file.
    fs::remove(target);
    EXPECT_TRUE(thrown<model::changed_error>([&] { model::writeCodeFile(target, *treeNamed("Ours"), stamp); }));
    EXPECT_FALSE(fs::exists(target));
}

TEST(WriteSeveralFilesTest, SeveralFilesAreReplacedOnlyWhenAllAreReady)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& second)> spoil;
    };
    const Case cases[] = {
        {"the second cannot be written", [](const fs::path& second) { fs::create_directory(second); }},
        {"the second changed on disk", [](const fs::path& second) { writeBytes(second, "changed by someone\n"); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path first = dir / "codes-fc.xml";
        const fs::path second = dir / "codes-sfc.xml";
        model::writeCodeFile(first, *treeNamed("First"));
        model::writeCodeFile(second, *treeNamed("Second"));
        const FileStamp firstStamp = readStamp(first);
        const FileStamp secondStamp = readStamp(second);
        // The second file is removed, then either replaced by a directory of the same name or
        // rewritten with other bytes, after its stamp was taken.
        fs::remove(second);
        c.spoil(second);

        // Both ways of spoiling the second file are expected to end in a stream_error for the
        // whole batch.
        EXPECT_TRUE(thrown<model::stream_error>([&] {
            model::writeCodeFiles(
                {{first, treeNamed("New").get(), firstStamp}, {second, treeNamed("New").get(), secondStamp}});
        })) << c.name;
        // The first file keeps its old bytes although it could have been written. Exactly two
        // entries remain, so no temporary file is left behind.
        EXPECT_EQ(readBytes(first), model::codeFileText(*treeNamed("First"))) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << c.name;
    }
}

TEST_F(WriteAfterChangeTest, LockTakesRegularFilesAndMissingOnes)
{
    EXPECT_TRUE(model::FileLock(target).locked());
    EXPECT_TRUE(model::FileLock(dir / "missing.xml").locked());
    // A directory cannot be locked, unlike an existing or a missing file.
    EXPECT_FALSE(model::FileLock(dir.path()).locked());
}

TEST(WriteAfterChangeMissingFileTest, AFileThatWasMissingMayOnlyBeCreatedWhileStillMissing)
{
    TempDir dir;
    FileStamp missing;
    // A stamp whose present is false stands for "the file did not exist when read". The write may
    // create the file, but is refused once someone else has made it.
    missing.present = false;
    const fs::path file = dir / "new.xml";
    model::writeCodeFile(file, *treeNamed("Mine"), missing);
    EXPECT_EQ(model::readCodeFile(file)->children()[0]->title, "Mine");

    const fs::path other = dir / "other.xml";
    writeBytes(other, "someone else's\n");
    const auto error = thrown<model::changed_error>([&] { model::writeCodeFile(other, *treeNamed("Mine"), missing); });
    ASSERT_TRUE(error);
    EXPECT_EQ(model::toUtf8(error->file), other.string());
    EXPECT_EQ(readBytes(other), "someone else's\n");
}
