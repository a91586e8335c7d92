// Who may write a file, decided as the kernel decides it: by the mode bits and, where the
// file has one, its access list. The accounts are the system's own (daemon is in its own
// group), so that group membership comes from the account database as it does for users.
#include "AccessList.h"
#include "TestFiles.h"
#include "WriterTrust.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using model::AccessList;
using testing_support::AccessEntry;

namespace {

constexpr uid_t Daemon = 1; // in the group daemon (1)
constexpr gid_t DaemonGroup = 1;
constexpr uid_t Nobody = 65534;
constexpr uid_t Owner = 1000;

} // namespace

TEST(WriterTrustTest, ModeBitsAndAccessListsDecideAsTheKernelDoes)
{
    struct Case {
        const char* name;
        uid_t user;
        mode_t mode;
        std::vector<AccessEntry> acl;
        bool mayWrite;
    };
    const Case cases[] = {
        {"a member by the group bits", Daemon, 0664, {}, true},
        {"the group bits decide for a member, not the others'", Daemon, 0646, {}, false},
        {"anyone else by the others' bits", Nobody, 0646, {}, true},
        {"a member whom the list lets only read, though the mask says write",
         Daemon,
         0664,
         {{AccessList::UserObj, 6}, {AccessList::GroupObj, 4}, {AccessList::Mask, 6}, {AccessList::Other, 4}},
         false},
        {"a user the list names as a writer",
         Daemon,
         0664,
         {{AccessList::UserObj, 6},
          {AccessList::User, 6, Daemon},
          {AccessList::GroupObj, 4},
          {AccessList::Mask, 6},
          {AccessList::Other, 4}},
         true},
        {"the mask limits a named writer",
         Daemon,
         0644,
         {{AccessList::UserObj, 6},
          {AccessList::User, 6, Daemon},
          {AccessList::GroupObj, 4},
          {AccessList::Mask, 4},
          {AccessList::Other, 4}},
         false},
        {"a named entry decides alone, whatever the user's groups may do",
         Daemon,
         0664,
         {{AccessList::UserObj, 6},
          {AccessList::User, 4, Daemon},
          {AccessList::GroupObj, 6},
          {AccessList::Mask, 6},
          {AccessList::Other, 4}},
         false},
        {"a named group that writes",
         Daemon,
         0664,
         {{AccessList::UserObj, 6},
          {AccessList::GroupObj, 4},
          {AccessList::Group, 6, DaemonGroup},
          {AccessList::Mask, 6},
          {AccessList::Other, 4}},
         true},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const auto file = dir / "codes-fc.xml";
        testing_support::writeBytes(file, "x");
        ASSERT_EQ(::chown(file.c_str(), Owner, DaemonGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (!c.acl.empty()) {
            ASSERT_TRUE(testing_support::setAccessList(file, c.acl)) << c.name;
        }
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(model::userMayWrite(c.user, info, AccessList::of(file)), c.mayWrite) << c.name;
    }
}
