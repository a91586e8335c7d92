#include "LineFeedMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Every offset of texts whose line feeds fall on and around the map's word boundaries
// gets the line a plain count gives.
TEST(LineFeedMapTest, LineOfEveryOffsetMatchesACount)
{
    for (const std::size_t step : {1u, 7u, 63u, 64u, 65u, 200u}) {
        std::string text(300, 'x');
        for (std::size_t at = 0; at < text.size(); at += step)
            text[at] = '\n';
        const model::LineFeedMap map(text.data(), text.size());
        for (std::size_t offset = 0; offset <= text.size(); ++offset)
            ASSERT_EQ(map.lineAt(offset), 1 + std::count(text.begin(), text.begin() + offset, '\n'))
                << "step " << step << ", offset " << offset;
    }
    EXPECT_EQ(model::LineFeedMap("", 0).lineAt(0), 1);
}
