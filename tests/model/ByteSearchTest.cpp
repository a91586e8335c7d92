// The byte searches the readers run over every byte of a file: sixteen bytes a step, with
// the bytes left over at the end one at a time, and counts gathered in batches.
#include "ByteSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(ByteSearchTest, LineFeedsAreCountedWhereverTheyStand)
{
    // Lengths around a step and past the 255 steps of one batch; line feeds at both ends.
    for (const std::size_t size : {0, 1, 15, 16, 17, 31, 255 * 16, 255 * 16 + 1, 10000}) {
        std::string text(size, 'x');
        for (std::size_t at = 0; at < size; at += 7)
            text[at] = '\n';
        if (size > 0)
            text[size - 1] = '\n';
        const auto expected = std::count(text.begin(), text.end(), '\n');
        EXPECT_EQ(model::countLineFeeds(text.data(), text.data() + size), expected) << size;
    }
    const std::string all(5000, '\n');
    EXPECT_EQ(model::countLineFeeds(all.data(), all.data() + all.size()), 5000);
}

TEST(ByteSearchTest, FindsTheFirstOfTheBytes)
{
    const std::string text = std::string(40, 'a') + "b" + std::string(3, 'a') + "<";
    const char* end = text.data() + text.size();
    EXPECT_EQ((model::findAnyOf<'<', 'b'>(text.data(), end) - text.data()), 40);
    EXPECT_EQ(model::findAnyOf<'<'>(text.data(), end) - text.data(), 44);
    EXPECT_EQ(model::findAnyOf<'z'>(text.data(), end), end);
}
