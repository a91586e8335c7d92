/*
 * Exercises Node trees of games, versions and cheats. The tests cover the limit on how many cheats
 * a version takes, child order and parent links, exact-match lookups, display text and paths,
 * numbered names, flags set down a subtree and tested through it, duplicate marking per level and
 * across games, and clone, equality and shallow copy. Most trees come from indented outlines
 * through treeFromOutline and are checked with outlineOf, where a true second argument prints
 * flags and "!" marks Duplicate.
 */
#include "Exceptions.h"
#include "Thrown.h"
#include "Node.h"
#include "TreeText.h"
#include "TreeWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using model::Node;
using model::NodeType;
using testing_support::outlineOf;
using testing_support::treeFromOutline;

namespace {

// Builds a version with count cheats named c0, c1 and so on, each with author "a". A count above
// the limit of 120 would make appendChild throw.
Node::Ptr versionWithCheats(int count)
{
    Node::Ptr version = model::makeVersion("1A2B3C4D", "");
    for (int i = 0; i < count; ++i)
        version->appendChild(model::makeCheat("c" + std::to_string(i), "a"));
    return version;
}

} // namespace

// 119 appended cheats plus one inserted fill the version. Past that point, append and insert both
// throw code_error and leave the children as they were.
TEST(NodeTest, VersionAcceptsCheatsUpToTheLimitByAppendAndInsert)
{
    Node::Ptr version = versionWithCheats(119);
    version->insertChild(0, model::makeCheat("first", ""));
    ASSERT_EQ(version->children().size(), 120u);

    const std::string before = outlineOf(*version);
    if (const auto error =
            testing_support::thrown<model::code_error>([&] { version->appendChild(model::makeCheat("x", "")); })) {
        EXPECT_STREQ(error->what(), "コードの登録最大数を越えています。");
    } else {
        ADD_FAILURE() << "append past the limit";
    }
    EXPECT_THROW(version->insertChild(3, model::makeCheat("y", "")), model::code_error);
    EXPECT_EQ(version->children().size(), 120u);
    EXPECT_EQ(outlineOf(*version), before);
}

// The limit holds only for cheats under a version: a game takes 200 versions.
TEST(NodeTest, OtherNodesHaveNoChildLimit)
{
    Node::Ptr game = model::makeGame("G");
    for (int i = 0; i < 200; ++i)
        game->appendChild(model::makeVersion(std::to_string(i), ""));
    EXPECT_EQ(game->children().size(), 200u);
}

// insertChild at an index equal to the size appends, as D at 3 does. indexOf gives -1 for a node
// that is not a child.
TEST(NodeTest, ChildrenKeepOrderAndParentLinks)
{
    Node::Ptr game = model::makeGame("G");
    Node::Ptr a = model::makeVersion("A", "");
    Node::Ptr b = model::makeVersion("B", "");
    Node::Ptr c = model::makeVersion("C", "");
    game->appendChild(a);
    game->appendChild(c);
    game->insertChild(1, b);
    game->insertChild(3, model::makeVersion("D", ""));
    EXPECT_EQ(outlineOf(*game), "G\n  A\n  B\n  C\n  D\n");
    EXPECT_EQ(b->parent().lock(), game);
    EXPECT_EQ(game->indexOf(c), 2);

    // removeChild returns the child and cuts its parent link, and the later children move down one
    // index.
    Node::Ptr removed = game->removeChild(1);
    EXPECT_EQ(removed, b);
    EXPECT_TRUE(removed->parent().expired());
    EXPECT_EQ(game->indexOf(b), -1);
    EXPECT_EQ(game->indexOf(c), 1);

    // A child kept after its parent is gone (in an undo step, say) has no parent left.
    EXPECT_EQ(c->path(), "G/CRC:C");
    // The parent link is weak, so dropping game's last owner leaves c without a parent and its
    // path loses the prefix.
    game.reset();
    EXPECT_TRUE(c->parent().expired());
    EXPECT_EQ(c->path(), "CRC:C");
}

// Children go in and out anywhere, across every size at which their room grows, and stay
// in the order a vector would keep them.
TEST(NodeTest, ChildrenStayInOrderThroughInsertsAndRemovals)
{
    // A vector serves as the model. A linear congruential step picks random positions, and every
    // third round removes a child, so 200 children remain after 600 rounds.
    Node::Ptr game = model::makeGame("G");
    std::vector<Node::Ptr> expected;
    unsigned step = 7;
    for (int round = 0; round < 600; ++round) {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is fixed and repeats on every
        // run.
        step = step * 1103515245u + 12345u;
        // at lies in the range 0 to size, and a value equal to size means append.
        const std::size_t at = expected.empty() ? 0 : step % (expected.size() + 1);
        if (round % 3 == 2 && !expected.empty()) {
            const std::size_t from = at % expected.size();
            EXPECT_EQ(game->removeChild(from), expected[from]);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(from));
        } else {
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at),
                            model::makeVersion(std::to_string(round), ""));
            game->insertChild(at, expected[at]);
        }
        ASSERT_TRUE(std::equal(game->children().begin(), game->children().end(), expected.begin(), expected.end()))
            << "round " << round;
    }
    // Emptying the list and then appending shows that a node whose children all left can take new
    // ones.
    while (!expected.empty()) { // down to none, and up again
        game->removeChild(0);
        expected.erase(expected.begin());
    }
    game->appendChild(model::makeVersion("again", ""));
    ASSERT_EQ(game->children().size(), 1u);
    EXPECT_EQ(game->children().front()->crc, "again");
}

// Lookups are exact and case-sensitive with no trimming, and each returns the first match in child
// order.
TEST(NodeTest, LookupsReturnFirstExactMatch)
{
    Node::Ptr root = treeFromOutline("Alpha\n"
                                     "  11111111 (J)\n"
                                     "    Speed [Ann]\n"
                                     "    Speed [Bob]\n"
                                     "    Speed [Ann] = 1234:56\n"
                                     "Alpha\n"
                                     "alpha\n");
    const Node::Ptr& alpha = root->children()[0];
    EXPECT_EQ(root->findByTitle("Alpha"), alpha);
    EXPECT_EQ(root->findByTitle("alpha"), root->children()[2]);
    EXPECT_EQ(root->findByTitle("Alpha "), nullptr);

    const Node::Ptr& version = alpha->children()[0];
    EXPECT_EQ(alpha->findByCrc("11111111"), version);
    EXPECT_EQ(alpha->findByCrc("11111111 "), nullptr);
    EXPECT_EQ(alpha->findByDisplayText("CRC:11111111 (J)"), version);
    // findCheat needs both name and author. Of the two Speed [Ann] cheats the first wins, even
    // though only the third has a code.
    EXPECT_EQ(version->findCheat("Speed", "Bob"), version->children()[1]);
    EXPECT_EQ(version->findCheat("Speed", "Ann"), version->children()[0]);
    EXPECT_EQ(version->findCheat("Speed", "ann"), nullptr);
    EXPECT_EQ(version->findByDisplayText("Speed [Bob]"), version->children()[1]);
}

// For the root, displayText is empty; for a game, it is the title. For a version, it is "CRC:" and
// the CRC, plus the region in parentheses when there is one. For a cheat, it is the name and the
// bracketed author, and the brackets stay even when the author is empty.
TEST(NodeTest, DisplayTextAndPath)
{
    Node::Ptr root = treeFromOutline("Alpha\n"
                                     "  1A2B3C4D (J)\n"
                                     "    Infinite lives []\n"
                                     "  99999999\n");
    const Node::Ptr& game = root->children()[0];
    const Node::Ptr& version = game->children()[0];
    const Node::Ptr& cheat = version->children()[0];

    EXPECT_EQ(root->displayText(), "");
    EXPECT_EQ(game->displayText(), "Alpha");
    EXPECT_EQ(version->displayText(), "CRC:1A2B3C4D (J)");
    EXPECT_EQ(game->children()[1]->displayText(), "CRC:99999999");
    EXPECT_EQ(cheat->displayText(), "Infinite lives []");

    // path joins "/" and the node's displayText onto the parent's path, and the root's path is
    // empty. Paths under a root therefore start with "/", while a node without a parent gives its
    // display text alone.
    EXPECT_EQ(root->path(), "");
    EXPECT_EQ(game->path(), "/Alpha");
    EXPECT_EQ(cheat->path(), "/Alpha/CRC:1A2B3C4D (J)/Infinite lives []");
    EXPECT_EQ(model::makeGame("Loose")->path(), "Loose");
}

// A trailing number in parentheses, with or without a space before it, goes up by one and loses
// its leading zeros, so 007 becomes 8. Anything else gets " (1)" appended instead. That covers
// text with no number, empty or negative parentheses, text after the closing parenthesis, a number
// whose successor would exceed 2147483647, and a line break anywhere in the text.
TEST(NodeTest, NextNumberedName)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Alpha (1)", "Alpha (2)"},
        {"Alpha (9)", "Alpha (10)"},
        {"Alpha(9)", "Alpha(10)"},
        {"Alpha(007)", "Alpha(8)"},
        {"A(1)(2)", "A(1)(3)"},
        {"x(0)", "x(1)"},
        {"(5)", "(6)"},
        {"Alpha", "Alpha (1)"},
        {"Alpha()", "Alpha() (1)"},
        {"Alpha (1) ", "Alpha (1)  (1)"},
        {"Alpha (-1)", "Alpha (-1) (1)"},
        {"", " (1)"},
        {"Alpha (2147483646)", "Alpha (2147483647)"},
        {"Alpha (2147483647)", "Alpha (2147483647) (1)"},
        {"Alpha (99999999999999999999)", "Alpha (99999999999999999999) (1)"},
        {"Line\nbreak (1)", "Line\nbreak (1) (1)"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(model::nextNumberedName(text), expected) << text;
}

// uniqueTitle compares only the children's titles. Alpha and Alpha (1) are taken, so the answer is
// Alpha (2). Speed (1) counts as taken even though its author differs.
TEST(NodeTest, UniqueTitleComparesTitlesOnly)
{
    Node::Ptr root = treeFromOutline("Alpha\nAlpha (1)\nBeta\n");
    EXPECT_EQ(root->uniqueTitle("Alpha"), "Alpha (2)");
    EXPECT_EQ(root->uniqueTitle("Gamma"), "Gamma");

    Node::Ptr version = treeFromOutline("G\n  1\n    Speed [Ann]\n    Speed (1) [Bob]\n")->children()[0]->children()[0];
    EXPECT_EQ(version->uniqueTitle("Speed"), "Speed (2)");
}

// testFlag is true if the node or any descendant has the flag. setFlag writes the flag on the node
// and every descendant, and a flag index of 2 throws std::out_of_range.
TEST(NodeTest, FlagsAreSetRecursivelyAndTestedDeep)
{
    Node::Ptr root = treeFromOutline("A\n  1\n    c [x]\n  2\nB\n");
    EXPECT_FALSE(root->testFlag(Node::Modified));
    root->children()[0]->children()[0]->children()[0]->setFlag(Node::Modified, true);
    EXPECT_TRUE(root->testFlag(Node::Modified));
    EXPECT_FALSE(root->children()[1]->testFlag(Node::Modified));
    EXPECT_FALSE(root->testFlag(Node::Duplicate));

    root->setFlag(Node::Duplicate, true);
    EXPECT_TRUE(root->children()[1]->flags.test(Node::Duplicate));
    root->setFlag(Node::Modified, false);
    EXPECT_FALSE(root->testFlag(Node::Modified));
    EXPECT_THROW(root->setFlag(2, true), std::out_of_range);
}

// Games compare by title, versions by CRC within one game, and cheats by name and author with the
// code ignored. Every member of a group is marked, but each group counts its members minus one: 2
// for the three A, and 1 each for the versions and the cheats. The two 22222222 sit under
// different games and stay unmarked.
TEST(NodeTest, MarkDuplicatesPerLevel)
{
    Node::Ptr root = treeFromOutline("A\n"
                                     "  11111111\n"
                                     "    Speed [Ann]\n"
                                     "    Speed [Bob]\n"
                                     "    Speed [Ann] = 1234:56\n"
                                     "  11111111\n"
                                     "A\n"
                                     "  22222222\n"
                                     "B\n"
                                     "  22222222\n"
                                     "A\n");
    // Games: three A (2); versions of the first A: one repeated CRC (1); cheats: one pair (1).
    EXPECT_EQ(root->markDuplicates(), 4);
    EXPECT_EQ(outlineOf(*root, true), "A !\n"
                                      "  11111111 !\n"
                                      "    Speed [Ann] !\n"
                                      "    Speed [Bob]\n"
                                      "    Speed [Ann] = 1234:56 !\n"
                                      "  11111111 !\n"
                                      "A !\n"
                                      "  22222222\n"
                                      "B\n"
                                      "  22222222\n"
                                      "A !\n");
    // One group a key, members in the order of the tree: the three A, the two 11111111,
    // the two Speed [Ann].
    model::DuplicateGroups groups;
    // groups.nodes lists the members group after group, and groups.ends holds each group's end
    // offset: the A games at 0 to 2, the 11111111 versions at 3 to 4, and Speed [Ann] at 5 to 6.
    EXPECT_EQ(root->collectDuplicates(groups), 4);
    EXPECT_EQ(groups.ends, (std::vector<std::size_t>{3, 5, 7}));
    const auto& games = root->children();
    EXPECT_EQ(groups.nodes[0], games[0].get());
    EXPECT_EQ(groups.nodes[2], games[3].get());
    EXPECT_EQ(groups.nodes[5], games[0]->children()[0]->children()[0].get());
    EXPECT_EQ(groups.nodes[6], games[0]->children()[0]->children()[2].get());

    // Marking again clears stale marks. With the first game renamed and its second CRC changed,
    // two A games remain for a count of 1, and the Speed [Ann] pair adds 1, giving 2.
    root->children()[0]->title = "C";
    root->children()[0]->children()[1]->crc = "33333333";
    EXPECT_EQ(root->markDuplicates(), 2);
    EXPECT_FALSE(root->children()[0]->flags.test(Node::Duplicate));
    EXPECT_FALSE(root->children()[0]->children()[1]->flags.test(Node::Duplicate));
    EXPECT_TRUE(root->children()[3]->flags.test(Node::Duplicate));
}

// markDuplicates looks within one game only, so it returns 0 here. markDuplicateCrcs compares
// versions across all games, marking all three 22222222 and counting 2.
TEST(NodeTest, MarkDuplicateCrcsAcrossGames)
{
    Node::Ptr root = treeFromOutline("A\n  22222222\n  33333333\nB\n  22222222\nC\n  22222222\n");
    EXPECT_EQ(root->markDuplicates(), 0);
    EXPECT_EQ(root->markDuplicateCrcs(), 2);
    EXPECT_EQ(outlineOf(*root, true), "A\n  22222222 !\n  33333333\nB\n  22222222 !\nC\n  22222222 !\n");
}

// clone copies the subtree deeply along with its flags. The copy has no parent and its children
// link to the copy, so a later edit to the copy leaves the original unchanged.
TEST(NodeTest, CloneIsEqualButSeparate)
{
    Node::Ptr root = treeFromOutline("A\n  1 (J)\n    Speed [Ann] = 1234:56 #PAR\n    Jump [Bob]\n");
    const Node::Ptr& game = root->children()[0];
    game->children()[0]->setFlag(Node::Modified, true);

    Node::Ptr copy = game->clone();
    EXPECT_TRUE(*copy == *game);
    EXPECT_TRUE(copy->parent().expired());
    EXPECT_EQ(copy->children()[0]->parent().lock(), copy);
    EXPECT_TRUE(copy->children()[0]->children()[1]->flags.test(Node::Modified));

    copy->children()[0]->children()[0]->code = "1234:57";
    EXPECT_TRUE(*copy != *game);
    EXPECT_EQ(game->children()[0]->children()[0]->code, "1234:56");
}

// Equality compares type, fields and children but not flags. A different format, an extra version,
// or a game and a cheat with the same text all compare unequal.
TEST(NodeTest, EqualityIgnoresFlagsButNotFieldsOrChildren)
{
    const std::string outline = "A\n  1\n    Speed [Ann] = 1234:56 #PAR\n";
    Node::Ptr left = treeFromOutline(outline);
    Node::Ptr right = treeFromOutline(outline);
    right->setFlag(Node::Modified, true);
    EXPECT_TRUE(*left == *right);

    right->children()[0]->children()[0]->children()[0]->format = 0;
    EXPECT_FALSE(*left == *right);
    EXPECT_FALSE(*left == *treeFromOutline(outline + "  2\n"));
    EXPECT_FALSE(*model::makeGame("x") == *model::makeCheat("x", ""));
}

// shallowCopy keeps the node's type, fields and flags, and the copy has no parent.
TEST(NodeTest, ShallowCopyKeepsFieldsOnly)
{
    Node::Ptr root = treeFromOutline("A\n  1 (J)\n");
    const Node::Ptr& version = root->children()[0]->children()[0];
    version->setFlag(Node::Duplicate, true);
    Node::Ptr copy = version->shallowCopy();
    EXPECT_EQ(copy->type, NodeType::Version);
    EXPECT_EQ(copy->displayText(), "CRC:1 (J)");
    EXPECT_TRUE(copy->flags.test(Node::Duplicate));
    EXPECT_TRUE(copy->parent().expired());
}
