// The lock beside a code file: who may hold it, how long others wait, and that only
// those who may write the file can make anyone wait.
#include "ChildProcess.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"
#include "FileLock.h"
#include "LockHolder.h"
#include "AccessList.h"
#include "PosixFile.h"
#include "TestFiles.h"
#include "Thrown.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iterator>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = boost::filesystem;
using testing_support::folderListing;
using testing_support::LockHolder;
using testing_support::TempDir;
using testing_support::writeBytes;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uid_t Owner = 1000;
constexpr uid_t Nobody = 65534;
constexpr uid_t GroupMember = 1; // daemon, in its own group: an account the system knows
constexpr gid_t MembersGroup = 1;
constexpr uid_t NamedWriter = 1002;
model::LockWait waitOf(std::chrono::milliseconds limit, std::function<void(const fs::path&)> onWaiting = {})
{
    model::LockWait wait;
    wait.limit = limit;
    wait.onWaiting = std::move(onWaiting);
    return wait;
}

// Runs `body` with the wait of every lock set to `wait`, then puts the default back.
template <typename Body> void withLockWait(model::LockWait wait, Body body)
{
    model::setLockWait(std::move(wait));
    body();
    model::setLockWait({});
}

// A code file holding "x" in `dir`, whose mode becomes `folderMode`, owned by `user` and
// `group` with `fileMode`.
fs::path sharedCodeFile(const TempDir& dir, mode_t folderMode, uid_t user, gid_t group, mode_t fileMode)
{
    ::chmod(dir.path().c_str(), folderMode);
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, "x");
    EXPECT_EQ(::chown(target.c_str(), user, group), 0);
    ::chmod(target.c_str(), fileMode);
    return target;
}

std::chrono::milliseconds millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

} // namespace

TEST(FileLockTest, IsAFileBesideTheCodeFileForAsLongAsItIsHeld)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, "x");
    ::chmod(target.c_str(), 0664);
    {
        const model::FileLock lock(target);
        EXPECT_TRUE(lock.locked());
        EXPECT_EQ(folderListing(dir.path()), ".codes-fc.xml.quillet-lock\ncodes-fc.xml\n");
        struct stat info {};
        ASSERT_EQ(::stat((dir / ".codes-fc.xml.quillet-lock").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0660u); // the file's writers, and nobody else
        const model::FileLock again(target); // held further up: taken at once
        EXPECT_TRUE(again.locked());
    }
    EXPECT_EQ(folderListing(dir.path()), "codes-fc.xml\n");
}

TEST(FileLockTest, WaitsAsLongAsItMayAndSaysSoOnce)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, "x");
    const LockHolder holder(target, 0, std::chrono::seconds(10));
    ASSERT_TRUE(holder.held());

    int notices = 0;
    withLockWait(waitOf(std::chrono::milliseconds(1500), [&](const fs::path& file) { notices += file == target; }),
                 [&] {
                     const Clock::time_point start = Clock::now();
                     EXPECT_TRUE(testing_support::thrown<model::lock_error>([&] { model::FileLock lock(target); }));
                     EXPECT_GE(millisecondsSince(start).count(), 1500);
                 });
    EXPECT_EQ(notices, 1);

    withLockWait(waitOf(std::chrono::milliseconds(0)), [&] {
        const Clock::time_point start = Clock::now();
        EXPECT_TRUE(testing_support::thrown<model::lock_error>([&] { model::FileLock lock(target); }));
        EXPECT_LT(millisecondsSince(start).count(), 1500);
    });
}

// The owner's file in a folder everyone may add to: a user who may only read the file
// makes the owner neither wait nor fail, whether he holds a lock file of his own making
// or cannot open the owner's. Each holder holds longer than the other side may wait, so
// a lock that counted would end in lock_error (the child's status 125).
TEST(FileLockTest, UsersWhoMayNotWriteTheFileMakeNobodyWait)
{
    for (const mode_t folderMode : {0777, 01777}) {
        TempDir dir;
        const fs::path target = sharedCodeFile(dir, folderMode, Owner, Owner, 0644);

        const int ownerStatus = [&] {
            const LockHolder reader(target, Nobody, std::chrono::seconds(10));
            return testing_support::runInChild([&] {
                if (!testing_support::becomeUser(Owner, Owner))
                    return 2;
                model::setLockWait(waitOf(std::chrono::seconds(2)));
                model::writeCodeFile(target, *testing_support::treeFromOutline("Saved\n"));
                return 0;
            });
        }();
        EXPECT_EQ(ownerStatus, 0) << std::oct << folderMode;

        const LockHolder owner(target, Owner, std::chrono::seconds(10));
        EXPECT_TRUE(owner.held());
        const int readerStatus = testing_support::runInChild([&] {
            if (!testing_support::becomeUser(Nobody, Nobody))
                return 2;
            model::setLockWait(waitOf(std::chrono::seconds(2)));
            const model::FileLock lock(target);
            return lock.locked() ? 4 : 0;
        });
        EXPECT_EQ(readerStatus, 0) << std::oct << folderMode;
    }
}

// Two programs creating one file take turns.
TEST(FileLockTest, AMissingFileIsLockedToo)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    const LockHolder creator(target, 0);
    EXPECT_TRUE(creator.held());
    withLockWait(waitOf(std::chrono::milliseconds(300)), [&] {
        EXPECT_TRUE(testing_support::thrown<model::lock_error>([&] { model::FileLock lock(target); }));
    });
}

// With an access list, the list decides who may hold the lock: a member whom it lets only
// read (though the group bits, its mask, say write) holds nothing that counts, cannot
// open the owner's lock file, and a writer it names can.
TEST(FileLockTest, AnAccessListDecidesWhoMayHoldTheLock)
{
    using model::AccessList;
    TempDir dir;
    const fs::path target = sharedCodeFile(dir, 0777, Owner, MembersGroup, 0664);
    const fs::path lockFile = dir / ".codes-fc.xml.quillet-lock";
    ASSERT_TRUE(testing_support::setAccessList(target, {{AccessList::UserObj, 6},
                                                        {AccessList::User, 6, NamedWriter},
                                                        {AccessList::GroupObj, 4},
                                                        {AccessList::Mask, 6},
                                                        {AccessList::Other, 4}}));
    const auto as = [](uid_t user, const std::function<bool()>& body) {
        return testing_support::runInChild([&] {
            if (!testing_support::becomeUser(user, user == GroupMember ? MembersGroup : user))
                return 2;
            model::setLockWait(waitOf(std::chrono::seconds(2)));
            return body() ? 0 : 1;
        });
    };

    // The member's own lock file, held for longer than the owner waits.
    const pid_t planter = testing_support::startChild([&] {
        if (!testing_support::becomeUser(GroupMember, MembersGroup))
            return 2;
        const model::FileDescriptor fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL, 0660));
        ::flock(fd.get(), LOCK_EX);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        return 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(as(GroupMember, [&] { return !model::FileLock(target).locked(); }), 0);
    EXPECT_EQ(as(Owner, [&] { return model::FileLock(target).locked(); }), 0);
    ::kill(planter, SIGKILL);
    testing_support::waitForChild(planter);

    const LockHolder owner(target, Owner, std::chrono::seconds(10));
    ASSERT_TRUE(owner.held());
    EXPECT_EQ(as(GroupMember, [&] { return !model::FileDescriptor(::open(lockFile.c_str(), O_RDONLY)).valid(); }), 0);
    EXPECT_EQ(as(NamedWriter, [&] { return model::FileDescriptor(::open(lockFile.c_str(), O_RDWR)).valid(); }), 0);
}

// In a folder everybody may write, another user's lock on a file that does not exist yet
// counts for nothing: anyone could have made it.
TEST(FileLockTest, AnotherUsersLockOnAMissingFileInASharedFolderIsNotHonoured)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 01777);
    const fs::path target = dir / "codes-fc.xml";
    const LockHolder stranger(target, Nobody, std::chrono::seconds(10));
    ASSERT_TRUE(stranger.held());
    const int status = testing_support::runInChild([&] {
        if (!testing_support::becomeUser(Owner, Owner))
            return 2;
        model::setLockWait(waitOf(std::chrono::seconds(1)));
        model::writeCodeFile(target, *testing_support::treeFromOutline("Created\n"));
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(target));
}

// A writer's groups are those of its process, whatever the account database lists: a
// program given a group the database does not list for its user (as `sg` or a service
// manager gives one) locks a file it may write through that group, and a second such
// program waits for the first instead of taking its lock file for a planted one.
TEST(FileLockTest, WritersByAGroupTheAccountDatabaseDoesNotListTakeTurns)
{
    constexpr uid_t UnlistedUser = 4241;
    constexpr gid_t UnlistedGroup = 4242;
    TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), 0, UnlistedGroup), 0);
    const fs::path target = sharedCodeFile(dir, 0770, 0, UnlistedGroup, 0660);

    const LockHolder first(target, UnlistedUser, std::chrono::seconds(10), {UnlistedGroup});
    EXPECT_TRUE(first.held());
    const int secondStatus = testing_support::runInChild([&] {
        if (!testing_support::becomeUser(UnlistedUser, UnlistedUser, {UnlistedGroup}))
            return 2;
        model::setLockWait(waitOf(std::chrono::milliseconds(300)));
        return testing_support::thrown<model::lock_error>([&] { model::FileLock lock(target); }) ? 0 : 1;
    });
    EXPECT_EQ(secondStatus, 0);
}

// In a folder everybody may add names to, whatever another user plants at the lock's name
// (which we may not remove there) moves the lock to the code file itself: writers still
// take turns, and the code file and the planted name stay as they were. A writer who takes
// the lock file once the plant is gone still waits for one who holds the code file.
TEST(FileLockTest, WritersTakeTurnsWhateverIsPlantedAtTheLocksNameInASharedFolder)
{
    const std::function<int(const char*)> plants[] = {
        [](const char* name) { return ::mkfifo(name, 0644); },
        [](const char* name) { return ::mkdir(name, 0755); },
        [](const char* name) { return ::symlink("/etc/passwd", name); },
        [](const char* name) {
            return model::FileDescriptor(::open(name, O_WRONLY | O_CREAT | O_EXCL, 0666)).valid() ? 0 : -1;
        },
    };
    for (std::size_t plant = 0; plant < std::size(plants); ++plant) {
        TempDir dir;
        const fs::path target = sharedCodeFile(dir, 01777, Owner, MembersGroup, 0664);
        const fs::path lockName = dir / ".codes-fc.xml.quillet-lock";
        ASSERT_EQ(testing_support::runInChild([&] {
                      return testing_support::becomeUser(Nobody, Nobody) && plants[plant](lockName.c_str()) == 0 ? 0
                                                                                                                 : 1;
                  }),
                  0);
        const auto memberWaitsInVain = [&] {
            return testing_support::runInChild([&] {
                if (!testing_support::becomeUser(GroupMember, MembersGroup))
                    return 2;
                model::setLockWait(waitOf(std::chrono::milliseconds(300)));
                return testing_support::thrown<model::lock_error>([&] { model::FileLock lock(target); }) ? 0 : 1;
            });
        };
        {
            const LockHolder owner(target, Owner, std::chrono::seconds(10));
            EXPECT_TRUE(owner.held()) << plant;
            EXPECT_EQ(memberWaitsInVain(), 0) << plant;
            if (plant == 0) {
                fs::remove(lockName);
                EXPECT_EQ(memberWaitsInVain(), 0);
            }
        }
        EXPECT_EQ(testing_support::readBytes(target), "x") << plant;
        struct stat planted {};
        if (plant != 0) { // the first was taken away above
            EXPECT_EQ(::lstat(lockName.c_str(), &planted), 0) << plant;
        }
    }
}
