#include "TreeSearch.h"
#include "TreeText.h"

#include <gtest/gtest.h>

namespace {

std::string labelOf(const model::Node::Ptr& node)
{
    return node ? node->displayText() : "(none)";
}

} // namespace

// Matches in tree order, collapsed items included, wrapping after the last; A to Z in
// either case, other letters only as they are.
TEST(TreeSearchTest, StepsThroughTheMatchesAndWraps)
{
    const model::Node::Ptr root = testing_support::treeFromOutline(
        "Alpha ABC\n  1\n    abc one [x]\nBeta\n  2\n    Ａbc wide [x]\n    Last abc [x]\n");
    TreeSearch search;
    std::vector<std::string> found;
    for (int step = 0; step < 4; ++step)
        found.push_back(labelOf(search.next("aBc", *root)));
    EXPECT_EQ(found, (std::vector<std::string>{"Alpha ABC", "abc one [x]", "Last abc [x]", "Alpha ABC"}));
    EXPECT_EQ(labelOf(search.next("zzz", *root)), "(none)");
    EXPECT_EQ(labelOf(search.next("zzz", *root)), "(none)");
    EXPECT_EQ(search.text(), "zzz");
    search.forget();
    EXPECT_EQ(search.text(), "");
}

// A cheat's code is searched too: a fragment of it that is in no label finds the cheat.
TEST(TreeSearchTest, FindsCodesToo)
{
    const model::Node::Ptr root =
        testing_support::treeFromOutline("Race\n  7E0DBE01\n    Speed [x] = 7E0dbe:05\n    Lives [x] = 7E0001:09\n");
    TreeSearch search;
    EXPECT_EQ(labelOf(search.next("0DBE:0", *root)), "Speed [x]");
    EXPECT_EQ(labelOf(search.next("0dbe", *root)), "CRC:7E0DBE01");
}

// When the tree changed so that the next match is gone or matches no more, the search
// starts again from the top; a new text always does.
TEST(TreeSearchTest, ATreeThatChangedIsSearchedAgain)
{
    const model::Node::Ptr root = testing_support::treeFromOutline("One x\nTwo x\nThree x\n");
    TreeSearch search;
    EXPECT_EQ(labelOf(search.next("x", *root)), "One x");
    root->removeChild(1); // "Two x", the next match, is gone
    EXPECT_EQ(labelOf(search.next("x", *root)), "One x");
    EXPECT_EQ(labelOf(search.next("x", *root)), "Three x");
    root->children()[0]->title = "One"; // the match after "Three x", wrapping, matches no more
    EXPECT_EQ(labelOf(search.next("x", *root)), "Three x"); // searched again: the only match
    EXPECT_EQ(labelOf(search.next("x", *root)), "Three x");
    EXPECT_EQ(labelOf(search.next("Three", *root)), "Three x");
}
