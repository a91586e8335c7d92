// Runs one command and prints how long it took, in microseconds, and its peak resident
// memory in KiB: "MICROSECONDS KIB". The command's output goes to /dev/null, or to the
// file given with `--stdout FILE`. The clock starts just before the child is spawned and
// stops when it has been reaped, so the shell's own cost does not count.
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

long long nowMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const char* output = "/dev/null";
    if (argc > 2 && std::strcmp(argv[1], "--stdout") == 0) {
        output = argv[2];
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: time-process [--stdout FILE] COMMAND [ARGUMENT...]\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const long long start = nowMicroseconds();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[first], &actions, nullptr, argv + first, environ) != 0) {
        std::perror(argv[first]);
        return 2;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const long long elapsed = nowMicroseconds() - start;
    std::printf("%lld %ld\n", elapsed, usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
