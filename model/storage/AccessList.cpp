/*
 * Reads, rebuilds and writes a file's POSIX access ACL in the kernel's little-endian encoding: a
 * 4-byte version header, then 8-byte entries of tag, permissions and id. The of() overloads fetch
 * the raw attribute and parse turns it into entries, giving an empty list for anything malformed.
 * writersOnly derives a new attribute from those entries, and set and remove apply or drop one on
 * an open descriptor.
 */
#include "AccessList.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/types.h>
#include <sys/xattr.h>
#include <tuple>

namespace model {

namespace {

constexpr const char* AttributeName = "system.posix_acl_access";
constexpr std::uint32_t Version = 2;
constexpr std::size_t HeaderSize = 4;
constexpr std::size_t EntrySize = 8;
constexpr std::uint16_t ReadWrite = 0x06;
constexpr std::uint32_t UndefinedId = 0xFFFFFFFF;

std::uint32_t littleEndian(const char* bytes, std::size_t length)
{
    std::uint32_t value = 0;
    // Reads from the last byte down, so the bytes 02 00 00 00 give 2.
    for (std::size_t i = length; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

void appendLittleEndian(std::string& out, std::uint32_t value, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i, value >>= 8)
        out.push_back(static_cast<char>(value & 0xFF));
}

// Reads an attribute through `get` (getxattr for a path or a descriptor), growing the
// buffer until it fits; empty where there is none.
template <typename Get> std::string attributeValue(Get get)
{
    for (;;) {
        // A first call without a buffer asks for the size; zero or an error means there is no
        // attribute.
        const ssize_t size = get(nullptr, 0);
        if (size <= 0)
            return {};
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = get(value.data(), value.size());
        // The attribute grew between the two calls, so the size is asked for again.
        if (got < 0 && errno == ERANGE)
            continue;
        value.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return value;
    }
}

} // namespace

AccessList AccessList::of(int fd)
{
    return parse(
        attributeValue([fd](char* buffer, std::size_t size) { return ::fgetxattr(fd, AttributeName, buffer, size); }));
}

AccessList AccessList::of(const boost::filesystem::path& path)
{
    return parse(attributeValue(
        [&path](char* buffer, std::size_t size) { return ::lgetxattr(path.c_str(), AttributeName, buffer, size); }));
}

AccessList AccessList::parse(const std::string& value)
{
    AccessList list;
    // Anything but version 2 with whole entries after the header gives an empty list, which reads
    // as having none.
    if (value.size() < HeaderSize || (value.size() - HeaderSize) % EntrySize != 0
        || littleEndian(value.data(), HeaderSize) != Version)
        return list;
    for (std::size_t at = HeaderSize; at < value.size(); at += EntrySize) {
        const char* entry = value.data() + at;
        list.entries_.push_back({static_cast<std::uint16_t>(littleEndian(entry, 2)),
                                 static_cast<std::uint16_t>(littleEndian(entry + 2, 2)), littleEndian(entry + 4, 4)});
    }
    return list;
}

std::string AccessList::writersOnly(std::uint32_t owner, bool ownerWrites, std::uint32_t group) const
{
    // The new file's owner and group entries serve its maker and the maker's group: the
    // owner and the group of this file get named entries of their own instead.
    std::vector<Entry> entries;
    const auto grant = [&entries](std::uint16_t tag, std::uint32_t id, std::uint16_t permissions) {
        // Entries with the same tag and id merge by OR-ing their permissions, so no pair appears
        // twice.
        const auto same = std::find_if(entries.begin(), entries.end(),
                                       [&](const Entry& entry) { return entry.tag == tag && entry.id == id; });
        if (same != entries.end())
            same->permissions |= permissions;
        else
            entries.push_back({tag, permissions, id});
    };
    for (const Entry& entry : entries_) {
        // The group entry's rights move to a named entry for `group`, and the group entry itself
        // keeps none.
        if (entry.tag == GroupObj) {
            grant(GroupObj, UndefinedId, 0);
            grant(Group, group, entry.permissions);
        } else {
            // Only named user and group entries keep their id; every other entry takes
            // UndefinedId.
            grant(entry.tag, entry.tag == User || entry.tag == Group ? entry.id : UndefinedId, entry.permissions);
        }
    }
    // Owner 1000 with ownerWrites gets a named user entry for 1000 with write, merged into any
    // existing one.
    grant(User, owner, ownerWrites ? Write : 0);
    // The kernel takes entries ordered by tag, then by id.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return std::tie(a.tag, a.id) < std::tie(b.tag, b.id); });
    std::string value;
    appendLittleEndian(value, Version, HeaderSize);
    for (const Entry& entry : entries) {
        appendLittleEndian(value, entry.tag, 2);
        // Rights collapse to read-write or nothing: any entry with write gets 0x06, and every
        // other entry gets 0.
        appendLittleEndian(value, (entry.permissions & Write) ? ReadWrite : 0, 2);
        appendLittleEndian(value, entry.id, 4);
    }
    return value;
}

bool AccessList::set(int fd, const std::string& value)
{
    return ::fsetxattr(fd, AttributeName, value.data(), value.size(), 0) == 0;
}

bool AccessList::remove(int fd)
{
    // A file without a list, or on a file system without lists, counts as done.
    return ::fremovexattr(fd, AttributeName) == 0 || errno == ENODATA || errno == ENOTSUP;
}

} // namespace model
