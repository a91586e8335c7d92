#include "HugePageHeap.h"

#include <cstdlib>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace model {

namespace {

constexpr const char* TunablesVariable = "GLIBC_TUNABLES";
constexpr const char* HugePageTunable = "glibc.malloc.hugetlb";

} // namespace

std::optional<std::string> tunablesWithHugePages(const char* current)
{
    // Whatever the user set for it stands; and this is how the new run knows it is one.
    if (current && std::string(current).find(HugePageTunable) != std::string::npos)
        return std::nullopt;
    const std::string tunable = std::string(HugePageTunable) + "=1";
    return current && *current ? std::string(current) + ":" + tunable : tunable;
}

void useHugePageHeap(char** argv)
{
    // One heap for all threads: a tree read on a worker would otherwise come from a heap
    // of the thread's own, which grows in small steps (five times slower for ten million
    // nodes) and is not backed by huge pages.
    ::mallopt(M_ARENA_MAX, 1);
    const char* tunables = std::getenv(TunablesVariable);
    const std::optional<std::string> value = tunablesWithHugePages(tunables);
    if (!value || ::setenv(TunablesVariable, value->c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Not run again (no /proc, say): go on with the ordinary heap, and leave the
    // environment of whatever this program starts as it was.
    if (tunables)
        ::setenv(TunablesVariable, tunables, 1);
    else
        ::unsetenv(TunablesVariable);
}

} // namespace model
