/*
 * Decides from a file's stat data whether a given user may write it, and picks the permission bits
 * for a new file so that only the file's writers get access. userMayWrite asks the account
 * database, through userInGroup, only when the group write bit is the last thing that could grant
 * access.
 */
#include "WriterTrust.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace model {

namespace {

constexpr std::size_t AccountBufferSize = 16384;
constexpr int MaxGroups = 1024;

bool userInGroup(uid_t uid, gid_t group)
{
    std::vector<char> buffer(AccountBufferSize);
    struct passwd account {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &account, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    if (account.pw_gid == group)
        return true;
    std::vector<gid_t> groups(MaxGroups);
    int count = MaxGroups;
    if (::getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0)
        return false;
    return std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

} // namespace

bool userMayWrite(uid_t uid, const struct stat& info)
{
    if (uid == 0)
        return true;
    if (uid == info.st_uid)
        return (info.st_mode & S_IWUSR) != 0;
    if (info.st_mode & S_IWOTH)
        return true;
    return (info.st_mode & S_IWGRP) && userInGroup(uid, info.st_gid);
}

mode_t modeForWritersOf(const struct stat& info)
{
    // The owner always reads and writes; e.g. a source mode of 0644 gives 0600, and 0664 gives
    // 0660.
    mode_t mode = S_IRUSR | S_IWUSR;
    if (info.st_mode & S_IWGRP)
        mode |= S_IRGRP | S_IWGRP;
    if (info.st_mode & S_IWOTH)
        mode |= S_IROTH | S_IWOTH;
    return mode;
}

} // namespace model
