// What an in-place write killed part-way leaves, and how the next reader settles it.
#include "ChildProcess.h"
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"
#include "FileStamp.h"
#include "InPlaceBackup.h"
#include "PosixFile.h"
#include "TestFiles.h"
#include "Thrown.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;
using testing_support::folderListing;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

constexpr uid_t Owner = 1000;
constexpr uid_t GroupMember = 1001;
constexpr gid_t SharedGroup = 2000;
constexpr uid_t Nobody = 65534;

std::string codeFile(const std::string& outline)
{
    return model::codeFileText(*testing_support::treeFromOutline(outline));
}

// The old bytes are the longer, so that new bytes written over their start leave a tail.
const std::string OldBytes =
    codeFile("Old game\n  01234567\n    Speed [Ann] = 1234:56\n    Jump [Ann] = 1235:01\n    Fly [Ann] = 1236:02\n");
const std::string NewBytes = codeFile("New game\n  89ABCDEF\n    Lives [Bob] = 0000:99\n");

// The backup an in-place write of NewBytes over `target` (holding OldBytes) makes before
// its first byte.
bool backUp(const fs::path& target)
{
    const model::FileDescriptor file(::open(target.c_str(), O_RDONLY));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0)
        return false;
    model::InPlaceRecord record;
    record.newSize = NewBytes.size();
    record.newHash = model::hashBytes(NewBytes);
    return model::makeInPlaceBackup(target, file.get(), info, record);
}

// Overwrites the start of the file in place, as a write killed part-way would leave it.
void overwriteStart(const fs::path& target, const std::string& bytes, std::size_t length)
{
    const model::FileDescriptor file(::open(target.c_str(), O_WRONLY));
    ASSERT_TRUE(model::writeAllAt(file.get(), std::string_view(bytes).substr(0, length), 0));
}

} // namespace

TEST(InterruptedWriteTest, TheNextReadKeepsWholeBytesOrPutsTheOldOnesBack)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> leftAs; // what the kill left of the file
        const std::string& expected;
    };
    const Case cases[] = {
        {"killed before the first byte", [](const fs::path&) {}, OldBytes},
        {"killed after the last byte", [](const fs::path& target) { writeBytes(target, NewBytes); }, NewBytes},
        {"killed half way", [](const fs::path& target) { overwriteStart(target, NewBytes, 100); }, OldBytes},
        {"killed before the cut",
         [](const fs::path& target) { overwriteStart(target, NewBytes + std::string(400, ' '), NewBytes.size()); },
         OldBytes},
        {"killed after the cut, before the sync", [](const fs::path& target) { ::truncate(target.c_str(), 10); },
         OldBytes},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path target = dir / "codes-fc.xml";
        writeBytes(target, OldBytes);
        ASSERT_TRUE(backUp(target)) << c.name;
        c.leftAs(target);

        const model::Node::Ptr root = model::readCodeFile(target);
        EXPECT_EQ(testing_support::outlineOf(*root),
                  testing_support::outlineOf(*testing_support::parseText(c.expected)))
            << c.name;
        EXPECT_EQ(readBytes(target), c.expected) << c.name;
        EXPECT_EQ(folderListing(dir.path()), "codes-fc.xml\n") << c.name;
    }
}

// A backup that is not a finished one of ours, or whose owner may not write the file, is
// never written over the file nor removed.
TEST(InterruptedWriteTest, ForeignBackupsAreLeftAlone)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const fs::path target = dir / "codes-fc.xml";
    const fs::path backup = model::inPlaceBackupOf(target);
    writeBytes(target, OldBytes);
    ::chmod(target.c_str(), 0644);

    writeBytes(backup, NewBytes); // no record at its end
    EXPECT_NO_THROW(model::readCodeFile(target));
    EXPECT_EQ(readBytes(backup), NewBytes);
    fs::remove(backup);

    // Planted by a user who may only read the file, after a torn write of his own making.
    EXPECT_EQ(testing_support::runInChild([&] { return testing_support::dropPrivileges() && backUp(target) ? 0 : 1; }),
              0);
    overwriteStart(target, NewBytes, 100);
    const std::string torn = readBytes(target);
    model::readCodeFile(target); // may fail to parse; must not restore
    EXPECT_EQ(readBytes(target), torn);
    EXPECT_TRUE(fs::exists(backup));
}

// A reader who may not put the old bytes back is told where they are.
TEST(InterruptedWriteTest, AReaderWhoCannotRestoreIsToldWhereTheOldBytesAre)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, OldBytes);
    ::chmod(target.c_str(), 0644);
    ASSERT_TRUE(backUp(target));
    overwriteStart(target, NewBytes, 100);

    const int status = testing_support::runInChild([&] {
        if (!testing_support::dropPrivileges())
            return 2;
        const auto error = testing_support::thrown<model::stream_error>([&] { model::readCodeFile(target); });
        const std::string expected = "ファイルへの書き込みが途中で止まっています。元の内容は "
                                     + model::inPlaceBackupOf(target).string() + " にあります。";
        return error && error->what() == expected ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    model::readCodeFile(target);
    EXPECT_EQ(readBytes(target), OldBytes);
}

// In a group's folder, the backup a member makes of the owner's file is the group's to read.
TEST(InterruptedWriteTest, TheBackupHasTheFilesGroupAndMode)
{
    TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), 0, SharedGroup), 0);
    ::chmod(dir.path().c_str(), 02770);
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, OldBytes);
    ASSERT_EQ(::chown(target.c_str(), Owner, SharedGroup), 0);
    ::chmod(target.c_str(), 0660);

    const int made = testing_support::runInChild(
        [&] { return testing_support::becomeUser(GroupMember, GroupMember, {SharedGroup}) && backUp(target) ? 0 : 1; });
    ASSERT_EQ(made, 0);
    struct stat info {};
    ASSERT_EQ(::stat(model::inPlaceBackupOf(target).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, GroupMember);
    EXPECT_EQ(info.st_gid, SharedGroup);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    const int ownerReads = testing_support::runInChild([&] {
        if (!testing_support::becomeUser(Owner, Owner, {SharedGroup}))
            return 2;
        return readBytes(model::inPlaceBackupOf(target)).compare(0, OldBytes.size(), OldBytes) == 0 ? 0 : 1;
    });
    EXPECT_EQ(ownerReads, 0);
}
