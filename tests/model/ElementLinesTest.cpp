#include "ElementLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Only the start tags of games, versions and cheats count, each on its line; markup that
// holds no elements is passed over whatever it contains.
TEST(ElementLinesTest, FindsTheLineOfEachNodeElement)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"each kind", "<database>\n<game title=\"a\">\n<version CRC=\"1\">\n<cheat/>\n</version></game>\n", {2, 3, 4}},
        {"on one line", "<database><game><version/><version/></game><game/></database>", {1, 1, 1, 1}},
        {"names only", "<database>\n<games/>\n<gamex>\n<game\ttitle='x'/>\n<game\n/>", {4, 5}},
        {"comment", "<!-- <game>\n<game> -->\n<game/>", {3}},
        {"CDATA", "<cheat><![CDATA[\n<cheat>]]></cheat>\n<cheat/>", {1, 3}},
        {"instruction", "<?pi <game>\n?>\n<game/>", {3}},
        {"document type", "<!DOCTYPE database [\n<!ENTITY e \"<game>\">\n]>\n<database><game/>", {4}},
        {"attribute with >", "<game title=\"a>b\"/>\n<version/>", {1, 2}},
        {"cut short", "<game/>\n<!-- <game/>", {1}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(model::elementLines(test.text.data(), test.text.size()), test.lines) << test.what;
}
