// The malloc tunable that puts the heap on huge pages.
#include "ChildProcess.h"
#include "HugePageHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(HugePageHeapTest, AddsTheTunableOnceAndKeepsTheUsersOwn)
{
    struct Case {
        const char* current;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::tunablesWithHugePages(c.current), c.expected) << (c.current ? c.current : "(unset)");
}

// The second run gives its children the environment the user gave the first, without the
// variable that marks it.
TEST(HugePageHeapTest, TheSecondRunPutsTheUsersEnvironmentBack)
{
    struct Case {
        const char* marker;
        const char* expected; // GLIBC_TUNABLES after the call, or null for unset
    };
    const Case cases[] = {{"-", nullptr}, {"=glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2"}, {"=", ""}};
    for (const Case& c : cases) {
        const int status = testing_support::runInChild([&] {
            ::setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
            ::setenv("QUILLET_RESTARTED_WITH_HUGE_PAGES", c.marker, 1);
            char name[] = "test";
            char* argv[] = {name, nullptr};
            startup::useHugePageHeap(argv); // returns: this is the second run
            const char* tunables = std::getenv("GLIBC_TUNABLES");
            const bool restored = c.expected ? tunables && std::string(tunables) == c.expected : !tunables;
            return restored && !std::getenv("QUILLET_RESTARTED_WITH_HUGE_PAGES") ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << c.marker;
    }
}
