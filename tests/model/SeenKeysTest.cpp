// Keys of a whole file, counted by two readers apart and joined: each repeat once.
#include "SeenKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds each key in order, repeats included, so the repeats are there for dropRepeats to count.
model::SeenKeys seenKeys(const std::vector<std::string>& keys)
{
    model::SeenKeys seen;
    for (const std::string& key : keys)
        seen.add(key);
    return seen;
}

} // namespace

TEST(SeenKeysTest, RepeatsAreCountedWithinAndAcrossReaders)
{
    // dropRepeats returns the number of extra copies on one side: x three times counts 2.
    // countSharedWith counts distinct keys found on both sides, the same in either direction. In
    // the third row mine gives 2 repeats, theirs gives 1 (w), and y and z are shared, giving 2.
    // The empty key is a key, and keys match only as whole byte strings.
    const struct {
        const char* what;
        std::vector<std::string> mine;
        std::vector<std::string> theirs;
        std::size_t myRepeats;
        std::size_t theirRepeats;
        std::size_t shared;
    } cases[] = {
        {"none", {}, {}, 0, 0, 0},
        {"one side empty", {"a", "a", "b"}, {}, 1, 0, 0},
        {"repeats on both sides", {"x", "y", "x", "z", "x"}, {"y", "w", "w", "z", "q"}, 2, 1, 2},
        {"the empty key is a key", {"", "10000000", ""}, {"", "10000001"}, 1, 0, 1},
        {"prefixes and bytes past ASCII are other keys", {"ab", "abc", "忍者"}, {"a", "abc ", "忍"}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        model::SeenKeys mine = seenKeys(c.mine);
        model::SeenKeys theirs = seenKeys(c.theirs);
        EXPECT_EQ(mine.dropRepeats(), c.myRepeats) << c.what;
        EXPECT_EQ(theirs.dropRepeats(), c.theirRepeats) << c.what;
        EXPECT_EQ(mine.countSharedWith(theirs), c.shared) << c.what;
        EXPECT_EQ(theirs.countSharedWith(mine), c.shared) << c.what;
    }
}

TEST(SeenKeysTest, ManyKeysSharedInPart)
{
    // Enough keys that the sorted lists interleave at length: every third of mine is theirs.
    std::vector<std::string> mine;
    std::vector<std::string> theirs;
    // Theirs keeps i when i is a multiple of 3, which gives 10000 keys from 0 to 29997. It adds
    // 100000 to every other i, so those never match.
    for (int i = 0; i < 30000; ++i) {
        mine.push_back("Game " + std::to_string(i));
        theirs.push_back("Game " + std::to_string(i % 3 == 0 ? i : i + 100000));
    }
    // A second "Game 0" is theirs' one repeat, and it is still counted once among the 10000 shared
    // keys.
    theirs.push_back("Game 0");
    model::SeenKeys mySeen = seenKeys(mine);
    model::SeenKeys theirSeen = seenKeys(theirs);
    EXPECT_EQ(mySeen.dropRepeats(), 0u);
    EXPECT_EQ(theirSeen.dropRepeats(), 1u);
    EXPECT_EQ(mySeen.countSharedWith(theirSeen), 10000u);
}
