// What an in-place write killed part-way leaves, and how the next reader settles it.
#include "AccessList.h"
#include "ChildProcess.h"
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"
#include "FileLock.h"
#include "FileStamp.h"
#include "InPlaceBackup.h"
#include "PosixFile.h"
#include "TemporaryFile.h"
#include "TestFiles.h"
#include "Thrown.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;
using testing_support::codeFileOf;
using testing_support::folderListing;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// Ids the children switch to with becomeUser; the chown calls to them need the test to run with
// privilege.
constexpr uid_t Owner = 1000;
constexpr uid_t GroupMember = 1001;
constexpr gid_t SharedGroup = 2000;
constexpr uid_t Nobody = 65534;

// The old bytes are the longer, so that new bytes written over their start leave a tail.
const std::string OldBytes =
    codeFileOf("Old game\n  01234567\n    Speed [Ann] = 1234:56\n    Jump [Ann] = 1235:01\n    Fly [Ann] = 1236:02\n");
// Its size and hash are what backUp records as the outcome of the write.
const std::string NewBytes = codeFileOf("New game\n  89ABCDEF\n    Lives [Bob] = 0000:99\n");

// The backup an in-place write of NewBytes over `target` makes before its first byte, of
// the bytes `from` holds (the target's own unless a forger gives others).
bool backUp(const fs::path& target, const fs::path& from = {})
{
    // Opens the source of the bytes but takes metadata from the target, so a forged backup carries
    // the target's owner and mode with other bytes.
    const model::FileDescriptor file(::open((from.empty() ? target : from).c_str(), O_RDONLY));
    struct stat info {};
    struct stat bytes {};
    if (!file.valid() || ::stat(target.c_str(), &info) != 0 || ::fstat(file.get(), &bytes) != 0)
        return false;
    // Only the size comes from the opened file.
    info.st_size = bytes.st_size;
    model::InPlaceRecord record;
    record.newSize = NewBytes.size();
    record.newHash = model::hashBytes(NewBytes);
    // Success is judged only by whether the returned descriptor is valid.
    return model::makeInPlaceBackup(target, file.get(), info, record).fd.valid();
}

// The backups that stand in `folder`.
std::vector<fs::path> backupsIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    // Only names ending in .backup count; the writer's fixed names in the save test end otherwise.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".backup")
            found.push_back(entry.path());
    return found;
}

// The one backup in `folder`; empty where there is not exactly one.
fs::path backupIn(const fs::path& folder)
{
    const std::vector<fs::path> found = backupsIn(folder);
    return found.size() == 1 ? found.front() : fs::path();
}

// The backups left alone that the notice names while `body` runs.
template <typename Body> std::vector<fs::path> backupsLeftAloneBy(Body body)
{
    std::vector<fs::path> named;
    // The notice captures `named` by reference, so it is cleared before returning; otherwise a
    // later notice would write into a dead vector.
    model::setBackupLeftAloneNotice([&](const fs::path&, const fs::path& backup) { named.push_back(backup); });
    body();
    model::setBackupLeftAloneNotice({});
    return named;
}

// Gives `path` an access list by which the group `readOnlyGroup` may only read, while the
// mask (the file's group bits) says the group class may write.
void giveAccessList(const fs::path& path, gid_t readOnlyGroup, std::uint16_t groupObjectPermissions)
{
    using model::AccessList;
    // Owner read-write, the owning group as given, the named group read only (4), the mask
    // read-write (6) and others read.
    ASSERT_TRUE(testing_support::setAccessList(path, {{AccessList::UserObj, 6},
                                                      {AccessList::GroupObj, groupObjectPermissions},
                                                      {AccessList::Group, 4, readOnlyGroup},
                                                      {AccessList::Mask, 6},
                                                      {AccessList::Other, 4}}));
}

// Overwrites the start of the file in place, as a write killed part-way would leave it.
void overwriteStart(const fs::path& target, const std::string& bytes, std::size_t length)
{
    // Opened without O_TRUNC, so the old bytes past `length` stay, as a torn write leaves them.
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
    // Only the case where the file holds exactly NewBytes, matching the recorded size and hash,
    // keeps the new bytes. A new start with an old tail, even one as long as OldBytes, and a cut
    // file all get the old bytes back.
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

        // One read settles the file: the tree, the bytes on disk and the folder listing must all
        // match the expected outcome, with the backup gone.
        const model::Node::Ptr root = model::readCodeFile(target);
        EXPECT_EQ(testing_support::outlineOf(*root),
                  testing_support::outlineOf(*testing_support::parseText(c.expected)))
            << c.name;
        EXPECT_EQ(readBytes(target), c.expected) << c.name;
        EXPECT_EQ(folderListing(dir.path()), "codes-fc.xml\n") << c.name;
    }
}

// Only a backup of ours is settled: anything else at a backup's name, however it got there,
// leaves the file as it is, stays, and is named once.
TEST(InterruptedWriteTest, BackupsThatAreNotOursAreLeftAloneAndNamed)
{
    // Runs `body` in a child as `user` with SharedGroup among its groups, so the test process
    // keeps its privileges; the child exits 0 only if both steps succeed.
    const auto as = [](uid_t user, const std::function<bool()>& body) {
        return testing_support::runInChild(
            [&] { return testing_support::becomeUser(user, user, {SharedGroup}) && body() ? 0 : 1; });
    };
    const auto asMember = [&](const std::function<bool()>& body) { return as(GroupMember, body); };
    const auto asOwner = [&](const std::function<bool()>& body) { return as(Owner, body); };
    struct Case {
        const char* name;
        std::function<void(const fs::path& target, const fs::path& other)> plant;
    };
    const Case cases[] = {
        {"no record at its end",
         [&](const fs::path& target, const fs::path&) {
             ASSERT_EQ(asOwner([&] {
                           // Raw NewBytes at a backup-style name, with no record at its end as
                           // backUp leaves.
                           writeBytes(target.parent_path() / ".codes-fc.xml.quillet-0badc0de.backup", NewBytes);
                           return true;
                       }),
                       0);
         }},
        {"the backup of a user who may only read the file",
         [&](const fs::path& target, const fs::path&) {
             writeBytes(target.parent_path() / "mine", NewBytes);
             ::chmod((target.parent_path() / "mine").c_str(), 0644);
             ::chmod(target.parent_path().c_str(), 02777); // he may add names
             // An unprivileged child, who may only read the 0644 target, makes a backup from its
             // own file.
             ASSERT_EQ(testing_support::runInChild([&] {
                           return testing_support::dropPrivileges() && backUp(target, target.parent_path() / "mine")
                                      ? 0
                                      : 1;
                       }),
                       0);
         }},
        {"a member's bytes in a file she may write, linked to the backup's name",
         [&](const fs::path& target, const fs::path& other) {
             // The member makes a real backup from her own bytes, copies it into codes-sfc.xml,
             // which her group may write, then hard-links that file to the backup's name.
             ASSERT_EQ(asMember([&] {
                           writeBytes(target.parent_path() / "mine", NewBytes);
                           if (!backUp(target, target.parent_path() / "mine"))
                               return false;
                           const fs::path made = backupIn(target.parent_path());
                           writeBytes(other, readBytes(made));
                           fs::remove(made);
                           fs::remove(target.parent_path() / "mine");
                           return ::link(other.c_str(), made.c_str()) == 0;
                       }),
                       0);
         }},
        {"a member's own backup where an access list keeps her from writing",
         [&](const fs::path& target, const fs::path&) {
             // Group bits of 4 plus the access list leave SharedGroup members read-only on the
             // target, yet the member still makes a backup of her own bytes.
             giveAccessList(target, SharedGroup, 4);
             ASSERT_EQ(asMember([&] {
                           writeBytes(target.parent_path() / "mine", NewBytes);
                           return backUp(target, target.parent_path() / "mine");
                       }),
                       0);
         }},
        {"the owner's genuine backup of another file, renamed",
         [&](const fs::path& target, const fs::path& other) {
             ASSERT_EQ(asOwner([&] { return backUp(other); }), 0);
             // A genuine backup of codes-sfc.xml, renamed to a codes-fc.xml backup name.
             fs::rename(backupIn(target.parent_path()), target.parent_path() / ".codes-fc.xml.quillet-0123abcd.backup");
         }},
        {"a backup that the group may write",
         [&](const fs::path& target, const fs::path&) {
             // The owner's own backup of the target, then opened to group writes.
             ASSERT_EQ(asOwner([&] { return backUp(target); }), 0);
             ::chmod(backupIn(target.parent_path()).c_str(), 0660);
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The setgid folder gives new files SharedGroup. The target is 0644, so only Owner writes
        // it, while codes-sfc.xml is 0664, so members may.
        ASSERT_EQ(::chown(dir.path().c_str(), Owner, SharedGroup), 0);
        ::chmod(dir.path().c_str(), 02775);
        const fs::path target = dir / "codes-fc.xml";
        const fs::path other = dir / "codes-sfc.xml";
        writeBytes(target, OldBytes);
        writeBytes(other, OldBytes);
        ASSERT_EQ(::chown(target.c_str(), Owner, SharedGroup), 0);
        ASSERT_EQ(::chown(other.c_str(), Owner, SharedGroup), 0);
        ::chmod(target.c_str(), 0644);
        ::chmod(other.c_str(), 0664);
        c.plant(target, other);
        const fs::path planted = backupIn(dir.path());
        ASSERT_FALSE(planted.empty()) << c.name;

        std::vector<fs::path> named;
        // The reader runs as Owner in a child. Reading twice must name the planted backup exactly
        // once, leave OldBytes in place and keep the planted file.
        const int status = testing_support::runInChild([&] {
            if (!testing_support::becomeUser(Owner, Owner, {SharedGroup}))
                return 2;
            named = backupsLeftAloneBy([&] {
                model::readCodeFile(target);
                model::readCodeFile(target); // named once only
            });
            return named == std::vector<fs::path>{planted} ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(readBytes(target), OldBytes) << c.name;
        EXPECT_TRUE(fs::exists(planted)) << c.name;
    }
}

// Nothing found at a name the writer uses, of whatever kind, stops a save.
TEST(InterruptedWriteTest, NothingAtTheWritersNamesBlocksASave)
{
    // A regular file, a symbolic link to a system file, a FIFO and a directory, each tried at both
    // fixed names.
    const std::function<void(const fs::path&)> plants[] = {
        [](const fs::path& at) { writeBytes(at, "planted"); },
        [](const fs::path& at) { fs::create_symlink("/etc/passwd", at); },
        [](const fs::path& at) { ::mkfifo(at.c_str(), 0666); },
        [](const fs::path& at) { fs::create_directory(at); },
    };
    for (const char* name : {".codes-fc.xml.quillet-backup", ".codes-fc.xml.quillet-lock"})
        for (std::size_t plant = 0; plant < std::size(plants); ++plant)
            for (const bool inPlace : {false, true}) {
                TempDir dir;
                const fs::path target = dir / "codes-fc.xml";
                writeBytes(target, OldBytes);
                // The inPlace cases add a second hard link to the target before the save.
                if (inPlace)
                    fs::create_hard_link(target, dir / "second-name");
                plants[plant](dir / name);
                const model::Node::Ptr root = testing_support::parseText(NewBytes);
                EXPECT_NO_THROW(model::writeCodeFile(target, *root)) << name << " " << plant << " " << inPlace;
                // The save replaces the content whatever stands at the name, and it leaves no
                // .backup file behind.
                EXPECT_EQ(readBytes(target), NewBytes) << name << " " << plant << " " << inPlace;
                EXPECT_TRUE(backupsIn(dir.path()).empty());
            }
}

// Two files whose names agree up to the file system's limit keep backups of their own.
TEST(InterruptedWriteTest, LongNamesThatAgreeUpToTheLimitStayApart)
{
    // The first pair are 244 bytes each and the second pair 255; each pair differs only in the
    // last letter or in the letter before .xml.
    const std::string common(239, 'a');
    const std::pair<std::string, std::string> pairs[] = {
        {common + "b.xml", common + "c.xml"},
        {std::string(254, 'a') + "b", std::string(254, 'a') + "c"},
    };
    for (const auto& [first, second] : pairs) {
        TempDir dir;
        const fs::path killed = dir / first;
        const fs::path whole = dir / second;
        writeBytes(killed, OldBytes);
        writeBytes(whole, OldBytes);
        // The fixed lock names made beside them must differ.
        EXPECT_NE(model::fixedNameBeside(killed, "lock"), model::fixedNameBeside(whole, "lock"));
        ASSERT_TRUE(backUp(killed));
        // Both files are torn the same way, but only `killed` has a backup.
        overwriteStart(killed, NewBytes, 100);
        overwriteStart(whole, NewBytes, 100);
        const std::string torn = readBytes(whole);

        // Reading the torn file may throw. It must name no backup and leave the torn bytes alone,
        // so the other file's backup is not taken for its own.
        const auto readTorn = [&] {
            try {
                model::readCodeFile(whole);
            } catch (const std::exception&) {
            }
        };
        EXPECT_TRUE(backupsLeftAloneBy(readTorn).empty());
        EXPECT_EQ(readBytes(whole), torn);
        // Reading `killed` then restores it from its own backup and removes that backup.
        model::readCodeFile(killed);
        EXPECT_EQ(readBytes(killed), OldBytes);
        EXPECT_TRUE(backupsIn(dir.path()).empty());
    }
}

// A reader who may not put the old bytes back is told where they are.
TEST(InterruptedWriteTest, AReaderWhoCannotRestoreIsToldWhereTheOldBytesAre)
{
    // Folder 0755 and file 0644, owned by the test's user, so an unprivileged child can read the
    // file but can neither write it nor remove names in the folder.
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
        // The child's read fails with a stream_error whose message holds the backup's path.
        const auto error = testing_support::thrown<model::stream_error>([&] { model::readCodeFile(target); });
        const std::string expected =
            "ファイルへの書き込みが途中で止まっています。元の内容は " + backupIn(dir.path()).string() + " にあります。";
        return error && error->what() == expected ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    // The privileged parent can restore, and its read puts OldBytes back.
    model::readCodeFile(target);
    EXPECT_EQ(readBytes(target), OldBytes);
}

// The backup is read as the file is read, written by its maker alone, and shows nothing
// that the file's access list hides.
TEST(InterruptedWriteTest, TheBackupIsReadAsTheFileIsAndWrittenByItsMakerAlone)
{
    for (const bool withList : {false, true}) {
        TempDir dir;
        // The folder belongs to root and SharedGroup with mode 02770, so Owner and members reach
        // it through the group.
        ASSERT_EQ(::chown(dir.path().c_str(), 0, SharedGroup), 0);
        ::chmod(dir.path().c_str(), 02770);
        const fs::path target = dir / "codes-fc.xml";
        writeBytes(target, OldBytes);
        ASSERT_EQ(::chown(target.c_str(), Owner, SharedGroup), 0);
        ::chmod(target.c_str(), 0660);
        if (withList)
            giveAccessList(target, SharedGroup, 0); // the group's members may not even read

        const int made = testing_support::runInChild(
            [&] { return testing_support::becomeUser(Owner, Owner, {SharedGroup}) && backUp(target) ? 0 : 1; });
        ASSERT_EQ(made, 0) << withList;
        const fs::path backup = backupIn(dir.path());
        struct stat info {};
        ASSERT_EQ(::stat(backup.c_str(), &info), 0) << withList;
        EXPECT_EQ(info.st_uid, Owner);
        // The backup belongs to its maker. Its group gets read access (0640) only where the group
        // may read the target; it is 0600 once the access list takes that away, and no access list
        // is copied onto it.
        EXPECT_EQ(info.st_mode & 07777, withList ? 0600u : 0640u);
        EXPECT_EQ(::getxattr(backup.c_str(), "system.posix_acl_access", nullptr, 0), -1);
        // A member can open the backup exactly when she could read the target.
        const int memberReads = testing_support::runInChild([&] {
            if (!testing_support::becomeUser(GroupMember, GroupMember, {SharedGroup}))
                return 2;
            const model::FileDescriptor fd(::open(backup.c_str(), O_RDONLY));
            return fd.valid() ? 0 : 1;
        });
        EXPECT_EQ(memberReads, withList ? 1 : 0) << withList;
    }
}

// A backup seen while its write still runs, gone when the reader gets the lock, was the
// writer's to remove: nothing is said of it.
TEST(InterruptedWriteTest, ABackupThatGoesWithItsWriteIsNotNamed)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, OldBytes);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The writer child holds the lock, makes a backup, signals through the pipe, waits 300 ms,
    // then removes the backup and exits.
    const pid_t writer = testing_support::startChild([&] {
        const model::FileLock lock(target);
        if (!lock.locked() || !backUp(target))
            return 1;
        const char byte = 'y';
        if (::write(ready[1], &byte, 1) != 1)
            return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        fs::remove(backupIn(dir.path()));
        return 0;
    });
    char byte = 0;
    // Waiting for the byte makes sure the backup exists before the read starts.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // The read sees the backup, but it is gone by the time the reader holds the lock, so the read
    // names nothing and the file keeps OldBytes.
    EXPECT_TRUE(backupsLeftAloneBy([&] { model::readCodeFile(target); }).empty());
    EXPECT_EQ(testing_support::waitForChild(writer), 0);
    EXPECT_EQ(readBytes(target), OldBytes);
    ::close(ready[0]);
    ::close(ready[1]);
}
