// Copies FROM to TO the way a safe writer must at the least: into a new file beside TO,
// with the writer's own copy (a mebibyte at a time, synced as it grows), synced at the
// end, renamed over TO, and the folder synced. What format -o costs beyond this is its
// own; this much is the disk's and the file system's.
#include "InPlaceBackup.h"
#include "TemporaryFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: durable_copy FROM TO\n");
        return 2;
    }
    const std::string target = argv[2];
    const std::string temporary = target + ".durable-copy";
    const int from = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    const int to = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    struct stat info {};
    if (from < 0 || to < 0 || ::fstat(from, &info) != 0
        || !model::copyBytes(from, to, static_cast<std::uint64_t>(info.st_size)) || ::fsync(to) != 0
        || ::rename(temporary.c_str(), target.c_str()) != 0 || !model::syncFolderOf(target)) {
        std::perror("durable_copy");
        return 1;
    }
    return 0;
}
