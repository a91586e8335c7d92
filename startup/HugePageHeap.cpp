#include "HugePageHeap.h"

#include <cstdlib>
#include <string>

#include <malloc.h>
#include <sys/auxv.h>
#include <unistd.h>

namespace startup {

namespace {

constexpr const char* TunablesVariable = "GLIBC_TUNABLES";
constexpr const char* HugePageTunable = "glibc.malloc.hugetlb";
// Set for the second run only: "=" and the user's own GLIBC_TUNABLES, or "-" when there
// was none, so that the second run can give its children the environment it was given.
constexpr const char* RestartVariable = "QUILLET_RESTARTED_WITH_HUGE_PAGES";

void restoreTunables(const char* marker)
{
    if (marker[0] == '=')
        ::setenv(TunablesVariable, marker + 1, 1);
    else
        ::unsetenv(TunablesVariable);
}

} // namespace

std::optional<std::string> tunablesWithHugePages(const char* current)
{
    // Whatever the user set for it stands.
    if (current && std::string(current).find(HugePageTunable) != std::string::npos)
        return std::nullopt;
    const std::string tunable = std::string(HugePageTunable) + "=1";
    return current && *current ? std::string(current) + ":" + tunable : tunable;
}

void useOneHeap()
{
    ::mallopt(M_ARENA_MAX, 1);
}

void useHugePageHeap(char** argv)
{
    // A worker's heap of its own would not be backed by huge pages either.
    useOneHeap();
    // A setuid or file-capability program: glibc ignores the tunables (and drops the
    // variable), so a new run would gain nothing and could not tell it had restarted. Its
    // environment is its caller's: a marker there is none of ours to act on.
    if (::getauxval(AT_SECURE))
        return;
    if (const char* marker = std::getenv(RestartVariable)) {
        const std::string saved = marker;
        restoreTunables(saved.c_str());
        ::unsetenv(RestartVariable);
        return;
    }
    const char* tunables = std::getenv(TunablesVariable);
    const std::optional<std::string> value = tunablesWithHugePages(tunables);
    if (!value)
        return;
    const std::string marker = tunables ? std::string("=") + tunables : std::string("-");
    if (::setenv(RestartVariable, marker.c_str(), 1) != 0 || ::setenv(TunablesVariable, value->c_str(), 1) != 0) {
        restoreTunables(marker.c_str());
        ::unsetenv(RestartVariable);
        return;
    }
    ::execv("/proc/self/exe", argv);
    // Not run again (no /proc, say): go on with the ordinary heap, and leave the
    // environment of whatever this program starts as it was.
    restoreTunables(marker.c_str());
    ::unsetenv(RestartVariable);
}

} // namespace startup
