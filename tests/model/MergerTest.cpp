/*
 * Checks that Merger folds an imported tree of games, versions and cheats into a target tree, and
 * that mergeConsoleTrees and mergeCheatsFolder do the same console by console. Every tree is built
 * from an indented outline by treeFromOutline. It is checked by printing it back with outlineOf,
 * whose true argument adds flags, so a merge's Modified marks show as "+". The tests compare the
 * resulting tree, the added and updated counters and the log text, and check what a failed merge
 * leaves behind before and after rollback.
 */
#include "CheatsFolder.h"
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"
#include "Merger.h"
#include "TestFiles.h"
#include "Thrown.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

using model::Merger;
using model::Node;
using testing_support::outlineOf;
using testing_support::treeFromOutline;

namespace {

// Outline levels are two spaces apart: a game title, then a version's CRC with an optional region
// in parentheses, then cheats as a name, an author in brackets and an optional code after "=".
// Every case starts from a fresh copy of this tree.
const std::string Target = "Race\n"
                           "  1A2B3C4D\n"
                           "    Speed [Ann] = 1234:56\n"
                           "    Jump [Bob] = 1234:57\n"
                           "Puzzle\n"
                           "  22222222 (E)\n";

// One import together with the outline expected afterwards, the counters the merge should report
// and its exact log text.
struct Case {
    const char* name;
    std::string imported;
    std::string merged; // the target afterwards, "+" marking Modified nodes
    int added;
    int updated;
    std::string log;
};

} // namespace

TEST(MergerTest, MatchingRules)
{
    // In the first case, CRC 1A2B3C4D already lives under Race, so the import's title is ignored.
    // Only Lives [Cy] is added and marked, while the version stays unmarked and unlogged. In the
    // fifth case, New is added as a copy, for 1 added. Else's version has the same CRC and then
    // matches that copy, so A [x] takes code 2, for 1 updated, and B [x] is added, for 2 added.
    const Case cases[] = {
        {"known CRC under another title merges into the existing version",
         "Other title\n  1A2B3C4D (J)\n    Lives [Cy] = 1234:58\n",
         "Race\n  1A2B3C4D\n    Speed [Ann] = 1234:56\n    Jump [Bob] = 1234:57\n    Lives [Cy] = 1234:58 +\n"
         "Puzzle\n  22222222 (E)\n",
         1, 0, "/Race/CRC:1A2B3C4D/Lives [Cy] Added.\n"},
        {"new CRC of a known title goes to the end of that game", "Puzzle\n  33333333\n    Hint [Di] = 1234:59\n",
         "Race\n  1A2B3C4D\n    Speed [Ann] = 1234:56\n    Jump [Bob] = 1234:57\n"
         "Puzzle\n  22222222 (E)\n  33333333 +\n    Hint [Di] = 1234:59 +\n",
         1, 0, "/Puzzle/CRC:33333333 Added.\n"},
        {"unknown title becomes a new game at the end; its second version finds it", "Fly\n  44444444\n  55555555\n",
         Target + "Fly +\n  44444444 +\n  55555555 +\n", 2, 0, "/Fly Added.\n/Fly/CRC:55555555 Added.\n"},
        {"same name, other author is a new cheat; same name and author takes the code",
         "Race\n  1A2B3C4D\n    Speed [Zed] = 1111:11\n    Jump [Bob] = 0000:00 #PAR\n    Speed [Ann] = 1234:56\n",
         "Race\n  1A2B3C4D\n    Speed [Ann] = 1234:56\n    Jump [Bob] = 0000:00 #PAR +\n    Speed [Zed] = 1111:11 +\n"
         "Puzzle\n  22222222 (E)\n",
         1, 1, "/Race/CRC:1A2B3C4D/Speed [Zed] Added.\n/Race/CRC:1A2B3C4D/Jump [Bob] Updated.\n"},
        {"a CRC twice in one import merges into the copy of the first",
         "New\n  66666666\n    A [x] = 1\nElse\n  66666666\n    A [x] = 2\n    B [x]\n",
         Target + "New +\n  66666666 +\n    A [x] = 2 +\n    B [x] +\n", 2, 1,
         "/New Added.\n/New/CRC:66666666/A [x] Updated.\n/New/CRC:66666666/B [x] Added.\n"},
    };
    // A new target and a new Merger for each case, so no case sees another case's changes.
    for (const Case& c : cases) {
        const Node::Ptr target = treeFromOutline(Target);
        const Node::Ptr imported = treeFromOutline(c.imported);
        // A snapshot of the import, flags included, used to show that the merge leaves it
        // untouched.
        const std::string importedBefore = outlineOf(*imported, true);
        Merger merger(target);
        merger.merge(imported);
        EXPECT_EQ(outlineOf(*target, true), c.merged) << c.name;
        EXPECT_EQ(merger.added(), c.added) << c.name;
        EXPECT_EQ(merger.updated(), c.updated) << c.name;
        EXPECT_EQ(model::mergeLogText(merger.log()), c.log) << c.name;
        EXPECT_EQ(outlineOf(*imported, true), importedBefore) << c.name;
    }
}

// Merging a tree equal to the target adds, updates and marks nothing.
TEST(MergerTest, ImportingAFileIntoItselfChangesNothing)
{
    const Node::Ptr target = treeFromOutline(Target);
    Merger merger(target);
    merger.merge(treeFromOutline(Target));
    EXPECT_EQ(merger.added(), 0);
    EXPECT_EQ(merger.updated(), 0);
    EXPECT_EQ(outlineOf(*target, true), Target);

    // The second identical import finds Fly already present. added() reports 0 for that call, yet
    // the log still holds the first call's entry. So the counters follow the latest merge, while
    // the log gathers entries across merges.
    merger.merge(treeFromOutline("Fly\n  9\n"));
    merger.merge(treeFromOutline("Fly\n  9\n"));
    EXPECT_EQ(merger.added(), 0);
    EXPECT_EQ(model::mergeLogText(merger.log()), "/Fly Added.\n");
}

// Added nodes are copies: changing the target's new cheat leaves the imported cheat unchanged.
TEST(MergerTest, AddedItemsAreCopies)
{
    const Node::Ptr target = treeFromOutline("");
    const Node::Ptr imported = treeFromOutline("G\n  1\n    c [x] = 1\n");
    Merger(target).merge(imported);
    target->children()[0]->children()[0]->children()[0]->code = "changed";
    EXPECT_EQ(imported->children()[0]->children()[0]->children()[0]->code, "1");
}

// The import's H receives version 2 before the cheat under G/1 passes the limit. The code_error
// therefore leaves that partial change in place, and only rollback brings the target back.
TEST(MergerTest, CheatLimitStopsTheMerge)
{
    const std::string full = testing_support::versionOutline(model::MaxCheatsPerVersion);
    const Node::Ptr target = treeFromOutline(full + "H\n");
    Merger merger(target);
    if (const auto error = testing_support::thrown<model::code_error>(
            [&] { merger.merge(treeFromOutline("H\n  2\nG\n  1\n    new [x]\n")); })) {
        EXPECT_STREQ(error->what(), "コードの登録最大数を越えています。");
    } else {
        ADD_FAILURE() << "121st cheat accepted";
    }
    EXPECT_EQ(target->children()[0]->children()[0]->children().size(), 120u);
    EXPECT_EQ(outlineOf(*target->children()[1]), "H\n  2\n");

    merger.rollback();
    EXPECT_EQ(outlineOf(*target, true), full + "H\n");
}

// The import updates Jump [Bob] twice and adds a cheat, a version and a game, and a second merge
// then adds under the new game. One rollback undoes both merges, restoring the codes and the
// Duplicate flag set beforehand and clearing every Modified mark.
TEST(MergerTest, RollbackRestoresAddedAndUpdatedItems)
{
    const Node::Ptr target = treeFromOutline(Target);
    target->children()[0]->children()[0]->children()[1]->setFlag(Node::Duplicate, true);
    const std::string before = outlineOf(*target, true);
    Merger merger(target);
    merger.merge(treeFromOutline("Race\n  1A2B3C4D\n    Jump [Bob] = 9\n    Jump [Bob] = 8\n    New [x]\n"
                                 "Puzzle\n  33333333\nFly\n  4\n"));
    merger.merge(treeFromOutline("Fly\n  4\n    Up [y]\n"));
    EXPECT_NE(outlineOf(*target, true), before);
    merger.rollback();
    EXPECT_EQ(outlineOf(*target, true), before);
    EXPECT_FALSE(target->testFlag(Node::Modified));
}

// Trees are merged pairwise at equal console indexes, and the result sums the counters and joins
// the logs. Only console 4 imports anything new here, so every other target stays as it was.
TEST(MergerTest, ConsoleTreesMergeByConsole)
{
    model::ConsoleTrees targets;
    model::ConsoleTrees imported;
    for (int console = 0; console < model::HardwareCount; ++console) {
        targets[console] = treeFromOutline("G\n  1\n");
        imported[console] = treeFromOutline(console == 4 ? "G\n  1\n    c [x]\nH\n  2\n" : "G\n  1\n");
    }
    const model::FolderMergeResult result = model::mergeConsoleTrees(targets, imported);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.updated, 0);
    EXPECT_EQ(model::mergeLogText(result.log), "/G/CRC:1/c [x] Added.\n/H Added.\n");
    EXPECT_EQ(outlineOf(*targets[4]), "G\n  1\n    c [x]\nH\n  2\n");
    EXPECT_EQ(outlineOf(*targets[0]), "G\n  1\n");

    // A console that would pass the cheat limit takes every console's merge back.
    const std::string full = testing_support::versionOutline(model::MaxCheatsPerVersion);
    // Console 6's version is full, so one more cheat throws. Console 0's New is taken back as
    // well, while console 4 keeps what the earlier call gave it.
    targets[6] = treeFromOutline(full);
    imported[0] = treeFromOutline("New\n  9\n");
    imported[6] = treeFromOutline("G\n  1\n    one too many [x]\n");
    EXPECT_THROW(model::mergeConsoleTrees(targets, imported), model::code_error);
    EXPECT_EQ(outlineOf(*targets[0]), "G\n  1\n");
    EXPECT_EQ(outlineOf(*targets[4]), "G\n  1\n    c [x]\nH\n  2\n");
    EXPECT_EQ(outlineOf(*targets[6]), full);
}

// mergeCheatsFolder reads one code file per console from the folder and merges each into the root
// at the same index. Its optional last argument is called with each file path and returns that
// file's tree, and here it also records the names.
TEST(MergerTest, CheatsFolderIsReadWholeBeforeAnythingIsMerged)
{
    testing_support::TempDir folder;
    model::ConsoleTrees roots;
    for (int console = 0; console < model::HardwareCount; ++console) {
        roots[console] = treeFromOutline("G\n  1\n");
        model::writeCodeFile(folder / model::HardwareCodeFileNames[console],
                             *treeFromOutline(console == 1 ? "G\n  1\n    c [x]\nH\n  2\n" : "G\n  1\n"));
    }
    // The last console's file missing: nothing is merged, not even the second console's.
    boost::filesystem::remove(folder / model::HardwareCodeFileNames[6]);
    // A missing file raises stream_error, and console 1's import has not been merged by then.
    EXPECT_THROW(model::mergeCheatsFolder(roots, folder.path()), model::stream_error);
    EXPECT_EQ(outlineOf(*roots[1]), "G\n  1\n");

    model::writeCodeFile(folder / model::HardwareCodeFileNames[6], *treeFromOutline("J\n  3\n"));
    std::vector<std::string> read;
    const model::FolderMergeResult result =
        model::mergeCheatsFolder(roots, folder.path(), [&read](const boost::filesystem::path& file) {
            read.push_back(file.filename().string());
            return model::readCodeFile(file);
        });
    EXPECT_EQ(read, std::vector<std::string>({"codes-fc.xml", "codes-sfc.xml", "codes-pce.xml", "codes-md.xml",
                                              "codes-gba.xml", "codes-gb.xml", "codes-mk3.xml"}));
    // Three additions: c [x] and H on console 1, and J on console 6.
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(outlineOf(*roots[1]), "G\n  1\n    c [x]\nH\n  2\n");
    EXPECT_EQ(outlineOf(*roots[6]), "G\n  1\nJ\n  3\n");
}
