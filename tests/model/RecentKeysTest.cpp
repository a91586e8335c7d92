// Keys of one game or version: pairs that share a hash must still be told apart.
#include "RecentKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RecentKeysTest, PairsAreNewOnceUntilCleared)
{
    model::RecentKeys keys;
    // The second texts differ only inside, where the hash does not look.
    EXPECT_TRUE(keys.insert("Moon jump", "Ann"));
    EXPECT_TRUE(keys.insert("Moon jump", "Aon"));
    EXPECT_TRUE(keys.insert("Moon jump", ""));
    EXPECT_TRUE(keys.insert("Moon jum", "pAnn"));
    EXPECT_FALSE(keys.insert("Moon jump", "Ann"));
    EXPECT_FALSE(keys.insert("Moon jump", "Aon"));
    EXPECT_FALSE(keys.insert("Moon jump", ""));

    int value = 7;
    EXPECT_TRUE(keys.keep("Level", "Zed", &value).isNew);
    EXPECT_EQ(keys.keep("Level", "Zed", nullptr).value, &value);

    keys.clear();
    EXPECT_TRUE(keys.insert("Moon jump", "Ann"));
    // Many keys, past several growths of the table, each new once. Keys are views: their
    // texts stay until clear().
    std::vector<std::string> names;
    std::vector<std::string> authors;
    for (int i = 0; i < 1000; ++i) {
        names.push_back("cheat " + std::to_string(i));
        authors.push_back("A" + std::string(1, static_cast<char>('a' + i % 26)) + "n");
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(keys.insert(names[i], authors[i]));
    int repeats = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        repeats += keys.insert(names[i], authors[i]) ? 0 : 1;
    EXPECT_EQ(repeats, 1000);
}
