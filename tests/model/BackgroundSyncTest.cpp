// The writers' early syncs run only once a file has grown past a few mebibytes, and a sync
// that failed is reported when they stop, since the final sync would not see it again.
#include "BackgroundSync.h"
#include "InPlaceBackup.h"
#include "PosixFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>

TEST(BackgroundSyncTest, SyncsOnlyGrownFilesAndReportsAFailedSync)
{
    // A pipe cannot be synced (EINVAL), so the error tells whether a sync ran.
    struct Case {
        std::uint64_t written;
        int error;
    };
    const Case cases[] = {{0, 0}, {(4u << 20) - 1, 0}, {4u << 20, EINVAL}, {64u << 20, EINVAL}};
    for (const Case& test : cases) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        {
            model::BackgroundSync sync(ends[1]);
            sync.wrote(test.written);
            EXPECT_EQ(sync.stop(), test.error) << test.written;
            // Stopped for good: more bytes start no thread on a file that may be closed.
            sync.wrote(test.written + (8u << 20));
            EXPECT_EQ(sync.stop(), test.error) << test.written;
        }
        ::close(ends[0]);
        ::close(ends[1]);
    }
}

// The copy over a file written in place syncs as it goes too, and fails when a sync fails:
// /dev/null takes the bytes but cannot be synced.
TEST(BackgroundSyncTest, AnInPlaceCopyFailsWhenItsSyncFails)
{
    testing_support::TempDir dir;
    const std::string from = (dir / "from.bin").string();
    testing_support::writeBytes(from, std::string(6u << 20, 'x'));
    const model::FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    const model::FileDescriptor sink(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(source.valid() && sink.valid());
    errno = 0;
    EXPECT_TRUE(model::copyBytes(source.get(), sink.get(), 1u << 20)); // too little to sync
    EXPECT_FALSE(model::copyBytes(source.get(), sink.get(), 6u << 20));
    EXPECT_EQ(errno, EINVAL);
}
