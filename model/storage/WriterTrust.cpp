#include "WriterTrust.h"

#include "AccessList.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace model {

namespace {

constexpr std::size_t AccountBufferSize = 16384;
constexpr int MaxGroups = 1024;

// The groups of the account `uid`, its own first; none for an unknown account.
std::vector<gid_t> groupsOf(uid_t uid)
{
    std::vector<char> buffer(AccountBufferSize);
    struct passwd account {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &account, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    std::vector<gid_t> groups(MaxGroups);
    int count = MaxGroups;
    if (::getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0)
        return {account.pw_gid};
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

bool contains(const std::vector<gid_t>& groups, gid_t group)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The kernel's rule for a user who is not the owner, with an access list: a named user
// entry decides alone; else any group entry of the user's that may write does, limited by
// the mask (the group bits); a user in some group entry but none that writes may not.
bool listLetsWrite(uid_t uid, const struct stat& info, const AccessList& acl)
{
    const bool maskWrites = (info.st_mode & S_IWGRP) != 0;
    for (const AccessList::Entry& entry : acl.entries())
        if (entry.tag == AccessList::User && entry.id == uid)
            return maskWrites && (entry.permissions & AccessList::Write);
    const std::vector<gid_t> groups = groupsOf(uid);
    bool inAGroup = false;
    for (const AccessList::Entry& entry : acl.entries()) {
        const bool groupEntry = entry.tag == AccessList::GroupObj || entry.tag == AccessList::Group;
        const gid_t group = entry.tag == AccessList::GroupObj ? info.st_gid : static_cast<gid_t>(entry.id);
        if (!groupEntry || !contains(groups, group))
            continue;
        if (maskWrites && (entry.permissions & AccessList::Write))
            return true;
        inAGroup = true;
    }
    return !inAGroup && (info.st_mode & S_IWOTH);
}

} // namespace

bool userMayWrite(uid_t uid, const struct stat& info, const AccessList& acl)
{
    if (uid == 0)
        return true;
    if (uid == info.st_uid)
        return (info.st_mode & S_IWUSR) != 0;
    if (acl.present())
        return listLetsWrite(uid, info, acl);
    if (contains(groupsOf(uid), info.st_gid))
        return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
}

mode_t modeForWritersOf(const struct stat& info)
{
    mode_t mode = S_IRUSR | S_IWUSR;
    if (info.st_mode & S_IWGRP)
        mode |= S_IRGRP | S_IWGRP;
    if (info.st_mode & S_IWOTH)
        mode |= S_IROTH | S_IWOTH;
    return mode;
}

} // namespace model
