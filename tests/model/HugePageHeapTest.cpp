// The malloc tunable that puts the heap on huge pages.
#include "HugePageHeap.h"

#include <gtest/gtest.h>

// tunablesWithHugePages returns the string with glibc.malloc.hugetlb=1 added, after a colon if
// other tunables are set. It returns nullopt where hugetlb is already set at any value; unset and
// empty input act alike.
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
        EXPECT_EQ(model::tunablesWithHugePages(c.current), c.expected) << (c.current ? c.current : "(unset)");
}
