#include "FileAttributes.h"

#include <cerrno>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace model {

namespace {

// The names of a list as listxattr returns it: each ended by a zero byte.
std::set<std::string> splitNames(const std::vector<char>& list)
{
    std::set<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::string name(list.data() + start);
        names.insert(name);
        start += name.size() + 1;
    }
    return names;
}

// Calls `list` (listxattr or flistxattr with a buffer) until the buffer fits; false when
// attributes are not readable. A file system without them has none.
template <typename List> bool attributeNames(List list, std::set<std::string>& names)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        std::vector<char> buffer(static_cast<std::size_t>(size));
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        buffer.resize(static_cast<std::size_t>(got));
        names = splitNames(buffer);
        return true;
    }
}

bool copyAttribute(const boost::filesystem::path& source, const std::string& name, int fd)
{
    const ssize_t size = ::lgetxattr(source.c_str(), name.c_str(), nullptr, 0);
    if (size < 0)
        return false;
    std::vector<char> value(static_cast<std::size_t>(size));
    const ssize_t got = ::lgetxattr(source.c_str(), name.c_str(), value.data(), value.size());
    return got >= 0 && ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) == 0;
}

bool copyExtendedAttributes(const boost::filesystem::path& source, int fd)
{
    std::set<std::string> wanted;
    std::set<std::string> present;
    if (!attributeNames([&](char* list, std::size_t size) { return ::llistxattr(source.c_str(), list, size); }, wanted)
        || !attributeNames([&](char* list, std::size_t size) { return ::flistxattr(fd, list, size); }, present))
        return false;
    // What the new file got from its folder (a default ACL) but the old one lacks goes.
    for (const std::string& name : present)
        if (!wanted.count(name) && ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    for (const std::string& name : wanted)
        if (!copyAttribute(source, name, fd))
            return false;
    return true;
}

} // namespace

bool copyFileAttributes(const boost::filesystem::path& source, const struct stat& info, int fd)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        return false;
    if ((own.st_uid != info.st_uid || own.st_gid != info.st_gid) && ::fchown(fd, info.st_uid, info.st_gid) != 0)
        return false;
    return copyExtendedAttributes(source, fd) && ::fchmod(fd, info.st_mode & 07777) == 0;
}

} // namespace model
