/*
 * Checks conversion between code as typed, one line per entry, and the stored form joined by
 * commas, and the walks over a tree's games, versions and cheats.
 */
#include "CodeText.h"
#include "TreeText.h"
#include "TreeWalk.h"

#include <gtest/gtest.h>

TEST(CodeTextTest, StoredCodeAndLinesConvertBothWays)
{
    struct Case {
        std::string lines;
        std::string stored;
    };
    // storedCode trims each line, drops blank ones and joins the rest with commas; a lone CR also
    // ends a line, and VT and FF count as blanks.
    const Case cases[] = {
        {"1234:56\n1234:57", "1234:56,1234:57"},
        {" \t1234:56 \r\n\r\n\v1234:57\f\r", "1234:56,1234:57"},
        {"\n \n", ""},
        {"", ""},
        {"a b\rc", "a b,c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model::storedCode(c.lines), c.stored) << c.lines;
    EXPECT_EQ(model::codeLines("1234:56,1234:57,"), "1234:56\n1234:57\n");
    EXPECT_EQ(model::trimmedLine(" \t x y \r\n"), "x y");
}

TEST(CodeTextTest, TreeWalksVisitInFileOrderAndMarkEveryKindOfDuplicate)
{
    const model::Node::Ptr root =
        testing_support::treeFromOutline("A\n  1\n    x [a]\n    x [a]\n  2\nB\n  1\n    y [b]\nA\n");
    std::string cheats;
    model::forEachCheat(*root, [&](const model::Node::Ptr& cheat) { cheats += cheat->title; });
    EXPECT_EQ(cheats, "xxy");
    EXPECT_EQ(root->markDuplicates() + root->markDuplicateCrcs(), 3); // the second game A, the second x, CRC 1 twice
    // With marks shown, every member of a duplicate group gets a !, the first one included, while
    // game B, version 2 and cheat y stay unmarked.
    EXPECT_EQ(testing_support::outlineOf(*root, true),
              "A !\n  1 !\n    x [a] !\n    x [a] !\n  2\nB\n  1 !\n    y [b]\nA !\n");
    EXPECT_EQ(model::findVersionWithCrc(*root, "2"), root->children()[0]->children()[1]);
    EXPECT_FALSE(model::findVersionWithCrc(*root, "3"));
}
