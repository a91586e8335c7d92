// Saving among other users: planted links, private temporary files, owners, groups,
// extended attributes, hard links and names at the file system's limit.
#include "AtomicFileWriter.h"
#include "ChildProcess.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"
#include "LinkResolution.h"
#include "TestFiles.h"
#include "Thrown.h"
#include "TreeText.h"
#include "Utf.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = boost::filesystem;
using model::Node;
using testing_support::folderListing;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::thrown;
using testing_support::writeBytes;

namespace {

// The other user for owners and links. Giving files to it with chown needs root, so these tests
// run as root.
constexpr uid_t Nobody = 65534;
// The bytes a refused save must leave in place. Tests compare the target with them after the
// write.
const std::string OldBytes = "old content that must survive\n";

// Uses lstat, so a link is described itself and not its target. On failure the expectation records
// the path, and a zeroed struct is still returned.
struct stat statOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

const Node::Ptr& newTree()
{
    // Built on the first call and shared by every test afterwards. codeFileText of this tree gives
    // the bytes a successful save must leave.
    static const Node::Ptr tree = testing_support::treeFromOutline("New\n  01234567\n    Speed [Ann] = 1234:56\n");
    return tree;
}

// A symbolic link at `link` to `target`, owned by `owner`.
void plantLink(const fs::path& target, const fs::path& link, uid_t owner)
{
    fs::create_symlink(target, link);
    // lchown sets the owner of the link itself; chown would follow the link and change the target.
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

// An access ACL as the kernel stores it: the owner rw, user 1000 r, group r, mask r.
std::string sampleAcl()
{
    struct Entry {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    const std::uint32_t version = 2;
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 4, 1000}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    // The version comes first, then the raw bytes of the entries in host order, as one value for
    // lsetxattr to store and for lgetxattr to return for comparison.
    std::string bytes(reinterpret_cast<const char*>(&version), sizeof version);
    bytes.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return bytes;
}

std::string attribute(const fs::path& path, const char* name)
{
    char value[256];
    // lgetxattr reads the attribute of the path itself without following a link. Any failure,
    // including a missing attribute or a value longer than 256 bytes, reads as "(none)".
    const ssize_t size = ::lgetxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
}

} // namespace

TEST(SharedFolderWriteTest, LinksInStickySharedFoldersAreFollowedOnlyWhenTrusted)
{
    struct Case {
        const char* name;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    // Mode 01777 makes the folder sticky and writable by all. A link there is followed when it
    // belongs to us (root) or to the folder's owner. Another user's link makes the save fail.
    const Case cases[] = {
        {"another user's link in a folder of root", 0, Nobody, false},
        {"our own link", 0, 0, true},
        {"the folder owner's link", Nobody, Nobody, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path shared = dir / "shared";
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        writeBytes(dir / "victim.xml", OldBytes);
        plantLink(dir / "victim.xml", shared / "codes-fc.xml", c.linkOwner);

        // thrown gives the stream_error the call raised, or nothing if it returned.
        const auto error =
            thrown<model::stream_error>([&] { model::writeCodeFile(shared / "codes-fc.xml", *newTree()); });
        if (c.followed) {
            EXPECT_FALSE(error) << c.name;
            EXPECT_EQ(readBytes(dir / "victim.xml"), model::codeFileText(*newTree())) << c.name;
        } else {
            ASSERT_TRUE(error) << c.name;
            EXPECT_STREQ(error->what(), model::UntrustedLinkMessage) << c.name;
            EXPECT_EQ(error->file, model::pathToUtf16(shared / "codes-fc.xml")) << c.name;
            EXPECT_EQ(readBytes(dir / "victim.xml"), OldBytes) << c.name;
            // The folder still holds just the link. No temporary file stayed behind and the link
            // was not replaced by a regular file.
            EXPECT_EQ(folderListing(shared), "codes-fc.xml\n") << c.name;
        }
    }
}

TEST(SharedFolderWriteTest, AnotherUsersLinkedFolderInAStickyFolderIsNotFollowed)
{
    TempDir dir;
    fs::create_directory(dir / "shared");
    ASSERT_EQ(::chmod((dir / "shared").c_str(), 01777), 0);
    fs::create_directory(dir / "private");
    writeBytes(dir / "private" / "codes-fc.xml", OldBytes);
    plantLink(dir / "private", dir / "shared" / "cheats", Nobody);

    // The same rule applies to a link to a folder partway along the path. The error names that
    // link, shared/cheats, not the file below it.
    const auto error = thrown<model::stream_error>(
        [&] { model::writeCodeFile(dir / "shared" / "cheats" / "codes-fc.xml", *newTree()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, model::pathToUtf16(dir / "shared" / "cheats"));
    EXPECT_EQ(readBytes(dir / "private" / "codes-fc.xml"), OldBytes);
}

TEST(SharedFolderWriteTest, DanglingLinksChainsAndLoops)
{
    TempDir dir;
    // The link points to a name that does not exist yet. The save creates that file beside the
    // link and leaves the link in place.
    fs::create_symlink("made-by-save.xml", dir / "dangling.xml");
    model::writeCodeFile(dir / "dangling.xml", *newTree());
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.xml"));
    EXPECT_EQ(readBytes(dir / "made-by-save.xml"), model::codeFileText(*newTree()));

    fs::create_directory(dir / "deep");
    writeBytes(dir / "deep" / "end.xml", OldBytes);
    fs::create_symlink("deep/end.xml", dir / "second.xml");
    // first is an absolute link to second, and second is a relative link to deep/end.xml. The save
    // writes through both, and both stay links.
    fs::create_symlink(dir / "second.xml", dir / "first.xml");
    model::writeCodeFile(dir / "first.xml", *newTree());
    EXPECT_EQ(readBytes(dir / "deep" / "end.xml"), model::codeFileText(*newTree()));
    EXPECT_TRUE(fs::is_symlink(dir / "first.xml") && fs::is_symlink(dir / "second.xml"));

    fs::create_symlink("loop-b.xml", dir / "loop-a.xml");
    fs::create_symlink("loop-a.xml", dir / "loop-b.xml");
    // Two links pointing at each other give LinkLoopMessage, and both stay links.
    const auto error = thrown<model::stream_error>([&] { model::writeCodeFile(dir / "loop-a.xml", *newTree()); });
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), model::LinkLoopMessage);
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a.xml") && fs::is_symlink(dir / "loop-b.xml"));
}

TEST(SharedFolderWriteTest, TemporaryFileHasTheTargetsModeBeforeAnyByte)
{
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604)}) {
        TempDir dir;
        const fs::path target = dir / "codes-fc.xml";
        writeBytes(target, OldBytes);
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);

        // The constructor alone creates the temporary file. It must already carry the target's
        // permission bits and be empty, so no written byte is ever readable under a looser mode.
        model::AtomicFileWriter writer(target);
        fs::path temporary;
        // The temporary file is found by its .tmp extension while the writer is still open.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
            if (entry.path().extension() == ".tmp")
                temporary = entry.path();
        ASSERT_FALSE(temporary.empty());
        EXPECT_EQ(statOf(temporary).st_mode & 07777, mode);
        EXPECT_EQ(statOf(temporary).st_size, 0);
        writer.write("secret");
        // After the write, a child without privileges tries to open the file. It can do so only
        // when the mode lets others read (04): 0604 gives 1, while 0600 and 0640 give 0. A 2 means
        // privileges could not be dropped, and the expectation then fails.
        const int othersRead = testing_support::runInChild([&] {
            if (!testing_support::dropPrivileges())
                return 2;
            const int fd = ::open(temporary.c_str(), O_RDONLY);
            return fd >= 0 ? 1 : 0;
        });
        EXPECT_EQ(othersRead, (mode & 04) ? 1 : 0) << std::oct << mode;
    }
}

TEST(SharedFolderWriteTest, RootSavingAUsersFileKeepsOwnerGroupAndExtendedAttributes)
{
    TempDir dir;
    const fs::path target = dir / "codes-gba.xml";
    writeBytes(target, OldBytes);
    ASSERT_EQ(::chown(target.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string acl = sampleAcl();
    ASSERT_EQ(::lsetxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
    ASSERT_EQ(::lsetxattr(target.c_str(), "user.origin", "ours", 4, 0), 0);
    const struct stat before = statOf(target);

    model::writeCodeFile(target, *newTree());
    const struct stat after = statOf(target);
    EXPECT_EQ(readBytes(target), model::codeFileText(*newTree()));
    EXPECT_EQ(after.st_uid, Nobody);
    EXPECT_EQ(after.st_gid, Nobody);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(attribute(target, "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute(target, "user.origin"), "ours");
    EXPECT_EQ(folderListing(dir.path()), "codes-gba.xml\n");
}

TEST(SharedFolderWriteTest, HardLinksAndAForeignGroupAreKeptByWritingInPlace)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, OldBytes);
    fs::create_hard_link(target, dir / "other-name.xml");
    const ino_t inode = statOf(target).st_ino;

    model::writeCodeFile(target, *newTree());
    // The same inode and a link count of 2 show that the file was rewritten in place, not renamed
    // over. So the other name sees the new content too.
    EXPECT_EQ(statOf(target).st_ino, inode);
    EXPECT_EQ(statOf(target).st_nlink, 2u);
    EXPECT_EQ(readBytes(dir / "other-name.xml"), model::codeFileText(*newTree()));
    EXPECT_EQ(folderListing(dir.path()), "codes-fc.xml\nother-name.xml\n");

    // A user may not give a file to a group of which it is no member: the file keeps its
    // group by being written in place.
    const fs::path shared = dir / "group-file.xml";
    writeBytes(shared, OldBytes);
    ASSERT_EQ(::chown(shared.c_str(), Nobody, 0), 0);
    // A folder of mode 0777 lets the unprivileged child create files there. Group 0 staying on the
    // file therefore comes from writing in place.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const int status = testing_support::runInChild([&] {
        if (!testing_support::dropPrivileges())
            return 2;
        model::writeCodeFile(shared, *newTree());
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(statOf(shared).st_gid, 0u);
    EXPECT_EQ(readBytes(shared), model::codeFileText(*newTree()));
}

TEST(SharedFolderWriteTest, WritableFileInAFolderWeMayNotWriteNamesTheFolder)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, OldBytes);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    const int status = testing_support::runInChild([&] {
        if (!testing_support::dropPrivileges())
            return 2;
        const auto error = thrown<model::stream_error>([&] { model::writeCodeFile(target, *newTree()); });
        // The child reports 0 only if the error, its message and its path all match.
        return error
                       && error->what()
                              == std::string(model::CannotWriteFolderMessage) + "（アクセスが許可されていません）"
                       && error->file == model::pathToUtf16(dir.path())
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBytes(target), OldBytes);
}

TEST(SharedFolderWriteTest, NamesAtTheFileSystemLimitSaveEveryTime)
{
    TempDir dir;
    for (const std::string& name :
         {std::string(255, 'n'), std::string(250, 'a') + ".xml", std::string(84, 'x') + "コード"}) {
        const fs::path target = dir / name;
        for (int round = 0; round < 20; ++round)
            model::writeCodeFile(target, *newTree());
        EXPECT_EQ(readBytes(target), model::codeFileText(*newTree())) << name.size();
        // Exactly one entry left means no temporary file stayed behind from any round.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
        fs::remove(target);
    }
}

TEST(SharedFolderWriteTest, StaleTemporaryFilesGoButLiveOnesStay)
{
    TempDir dir;
    const fs::path target = dir / "codes-fc.xml";
    writeBytes(target, OldBytes);
    // Temporary names are a dot, the target's name, a tag, eight hex digits and .tmp. The stale
    // file for this target is removed. The one under an exclusive flock counts as a save in
    // progress and stays. Another target's stale file is not touched.
    writeBytes(dir / ".codes-fc.xml.quillet-0badf00d.tmp", "left by a killed save");
    writeBytes(dir / ".codes-fc.xml.quillet-00c0ffee.tmp", "a save under way");
    writeBytes(dir / ".codes-gb.xml.quillet-0badf00d.tmp", "another file's");
    const int live = ::open((dir / ".codes-fc.xml.quillet-00c0ffee.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    model::writeCodeFile(target, *newTree());
    ::close(live);
    EXPECT_EQ(folderListing(dir.path()),
              ".codes-fc.xml.quillet-00c0ffee.tmp\n.codes-gb.xml.quillet-0badf00d.tmp\ncodes-fc.xml\n");
}
