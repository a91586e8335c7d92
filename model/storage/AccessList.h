#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace model {

// A file's POSIX access ACL as the kernel keeps it in the "system.posix_acl_access"
// attribute. A file without one (the usual case) is governed by its mode bits alone.
class AccessList {
public:
    enum Tag : std::uint16_t { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
    static constexpr std::uint16_t Write = 0x02;

    struct Entry {
        std::uint16_t tag = 0;
        std::uint16_t permissions = 0;
        std::uint32_t id = 0;
    };

    // The list of the open file `fd`, or of the file at `path` (its link not followed); an
    // empty one where it has none or its attributes cannot be read.
    static AccessList of(int fd);
    static AccessList of(const boost::filesystem::path& path);

    bool present() const { return !entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }

    // The list with every entry that may write given read and write and every other one
    // nothing, in the attribute's encoding: for a file that exactly the writers of this one
    // (whose owner is `owner`, a writer when `ownerWrites`, and whose group is `group`) may
    // open, whoever makes it and whatever group it gets.
    std::string writersOnly(std::uint32_t owner, bool ownerWrites, std::uint32_t group) const;
    // Sets `value` (an attribute in the kernel's encoding) as the access list of `fd`.
    static bool set(int fd, const std::string& value);
    // Removes the access list of `fd`, such as one it inherited from its folder.
    static bool remove(int fd);

private:
    static AccessList parse(const std::string& value);

    std::vector<Entry> entries_;
};

} // namespace model
