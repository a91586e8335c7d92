// What keeps a file from being saved where it is, seen by a user other than its owner.
#include "ChildProcess.h"
#include "TestFiles.h"
#include "WriteAccess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = boost::filesystem;

namespace {

// The child takes this id as both its user and its group before asking, so every case is judged
// for a user other than the one who made the files.
constexpr uid_t OtherUser = 1000;

struct Case {
    const char* name;
    mode_t folderMode;
    mode_t fileMode; // 0: no file
    model::WriteBlock expected;
};

} // namespace

TEST(WriteAccessTest, TheFileOrItsFolderIsNamed)
{
    // The folder's bits decide a new file alone, and a writable file too: with folder 0755 the
    // others' r-x forbids writing the folder, so a 0666 file still gives Folder. A 0644 file in a
    // 0777 folder gives File.
    const Case cases[] = {
        {"writable file in a read-only folder", 0755, 0666, model::WriteBlock::Folder},
        {"read-only file in a writable folder", 0777, 0644, model::WriteBlock::File},
        {"writable file and folder", 0777, 0666, model::WriteBlock::None},
        {"a new file in a writable folder", 0777, 0, model::WriteBlock::None},
        {"a new file in a read-only folder", 0755, 0, model::WriteBlock::Folder},
    };
    for (const Case& c : cases) {
        testing_support::TempDir folder;
        const fs::path file = folder / "codes-fc.xml";
        // A zero mode skips creating the file, so the path is still absent, as a not-yet-saved
        // file is.
        if (c.fileMode != 0) {
            testing_support::writeBytes(file, "x");
            ::chmod(file.c_str(), c.fileMode);
        }
        ::chmod(folder.path().c_str(), c.folderMode);
        // The change of user happens in a forked child, so the test process keeps its rights. The
        // verdict comes back as the child's exit status, which holds only 0 to 255.
        const int status = testing_support::runInChild([&] {
            // If the switch fails, status 99 is returned instead of a verdict reached with the
            // test's own rights.
            if (!testing_support::becomeUser(OtherUser, OtherUser))
                return 99;
            return static_cast<int>(model::writeBlockOf(file));
        });
        EXPECT_EQ(status, static_cast<int>(c.expected)) << c.name;
    }
}
