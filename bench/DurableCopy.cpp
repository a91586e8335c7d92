// Copies FROM to TO the way a safe writer must at the least: into a new file beside TO,
// a mebibyte at a time, synced as it grows (as our writer does) and at the end, renamed
// over TO, and the folder synced. What format -o costs beyond this is its own; this much
// is the disk's and the file system's.
#include "BackgroundSync.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool copyInto(int from, int to)
{
    std::vector<char> buffer(1u << 20);
    model::BackgroundSync sync(to);
    for (std::uint64_t copied = 0;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got <= 0)
            return got == 0 && sync.stop() == 0;
        for (ssize_t put = 0; put < got;) {
            const ssize_t wrote = ::write(to, buffer.data() + put, static_cast<std::size_t>(got - put));
            if (wrote < 0)
                return false;
            put += wrote;
        }
        copied += static_cast<std::uint64_t>(got);
        sync.wrote(copied);
    }
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

} // namespace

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
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (from < 0 || to < 0 || folder < 0 || !copyInto(from, to) || ::fsync(to) != 0
        || ::rename(temporary.c_str(), target.c_str()) != 0 || ::fsync(folder) != 0) {
        std::perror("durable_copy");
        return 1;
    }
    return 0;
}
