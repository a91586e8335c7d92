// Counting a code file without keeping its tree gives what the tree gives.
#include "CodeFileCounts.h"
#include "CodeFileReader.h"
#include "Exceptions.h"
#include "TestFiles.h"
#include "Thrown.h"
#include "TreeText.h"
#include "TreeWalk.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::codeFileXml;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// Joins the four counts, games, versions, cheats and duplicates, with spaces, so one comparison
// covers them all and a failure prints every field.
std::string countsText(const model::CodeFileCounts& counts)
{
    return std::to_string(counts.games) + " " + std::to_string(counts.versions) + " " + std::to_string(counts.cheats)
           + " " + std::to_string(counts.duplicates);
}

// The reference result: the whole tree is read, countTree gives games, versions and cheats, and
// duplicates are what markDuplicates and markDuplicateCrcs report together, which the streamed
// count must equal.
model::CodeFileCounts treeCounts(const boost::filesystem::path& file)
{
    const model::Node::Ptr root = model::readCodeFile(file);
    const model::TreeCounts tree = model::countTree(*root);
    return {tree.games, tree.versions, tree.cheats,
            static_cast<std::size_t>(root->markDuplicates() + root->markDuplicateCrcs())};
}

// Games of eleven megabytes, more than is read of a file at a time and enough to be read in
// three parts: a title and a CRC repeated megabytes apart (in the first and last parts), a
// title repeated in the last part, names with references, and maybe one game of over a megabyte with the
// same cheat in every place.
constexpr int LargeGameCount = 27000;

// Two titles repeat: the last game, 26999, is titled "Game 0" like the first one megabytes
// earlier, and game 20001 takes "Game 20000", its neighbour's title.
std::string gameTitle(int game)
{
    if (game == LargeGameCount - 1)
        return "Game 0";
    return "Game " + std::to_string(game == 20001 ? 20000 : game);
}

// Every game holds one version of three cheats: two short ones with a character reference in the
// name, then the 200-digit cheat whose name holds "&amp;". With withHugeGame, game 3000 instead
// holds 40 versions of 120 copies of that long cheat.
std::string largeGames(bool withHugeGame)
{
    std::string games;
    const std::string code = "<cheat name=\"Tom &amp; Jerry\" hacker=\"z\">" + std::string(200, '1') + "</cheat>";
    for (int game = 0; game < LargeGameCount; ++game) {
        games += "\t<game title=\"" + gameTitle(game) + "\">\n";
        const bool huge = withHugeGame && game == 3000;
        const int versions = huge ? 40 : 1;
        for (int version = 0; version < versions; ++version) {
            // CRCs are game * 100 + version, distinct while a game has fewer than 100 versions,
            // except for game 20000, whose 100 is also game 1's CRC (1 * 100 + 0).
            games += "\t\t<version CRC=\"" + std::to_string(game == 20000 ? 100 : game * 100 + version) + "\">";
            for (int cheat = 0; cheat < (huge ? 119 : 2); ++cheat)
                games += huge ? code : "<cheat name=\"c&#x41;\" hacker=\"" + std::to_string(cheat) + "\">12</cheat>";
            games += code + "</version>\n";
        }
        games += "\t</game>\n";
    }
    return games;
}

} // namespace

TEST(CodeFileCountsTest, CountsALargeFileAsTheTreeDoes)
{
    const std::string games = largeGames(false);
    // Each text is counted by countCodeFile and by the tree, and the two must agree, including on
    // where bytes after a zero or after the closing tag stop counting.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a huge game", codeFileXml(largeGames(true))},
        {"plain", codeFileXml(games)},
        {"a zero byte ends the text", codeFileXml(games) + std::string(1, '\0') + "<garbage"},
        {"megabytes of space after the end", codeFileXml(games) + std::string(3u << 20, ' ')},
    };
    TempDir dir;
    for (const auto& c : cases) {
        writeBytes(dir / "codes.xml", c.text);
        const auto counts = model::countCodeFile(dir / "codes.xml");
        ASSERT_TRUE(counts) << c.what;
        EXPECT_EQ(countsText(*counts), countsText(treeCounts(dir / "codes.xml"))) << c.what;
    }
    writeBytes(dir / "codes.xml", codeFileXml(games));
    // 27000 games of one version each with three cheats a version make 81000 cheats, and the three
    // duplicates are the two repeated titles and game 20000's CRC.
    EXPECT_EQ(countsText(*model::countCodeFile(dir / "codes.xml")), "27000 27000 81000 3");

    writeBytes(dir / "broken.xml", codeFileXml(games) + std::string(3u << 20, ' ') + "x");
    const auto syntax = testing_support::thrown<model::parse_error>([&] { model::countCodeFile(dir / "broken.xml"); });
    ASSERT_TRUE(syntax);
    // The stray x stands after every games line and the megabytes of spaces, so the reported line
    // shows that lines are counted across all the parts read.
    EXPECT_EQ(syntax->line, std::count(games.begin(), games.end(), '\n') + 4);

    // A zero byte between games in the first or a middle part ends the text there, unclosed.
    for (const std::size_t quarter : {1u, 2u}) {
        std::string zeroEarly = codeFileXml(games);
        // find looks for a game's leading tab from a quarter or half of the text onward, so the
        // zero byte lands between two games rather than inside one.
        zeroEarly.insert(zeroEarly.find("\t<game", zeroEarly.size() / 4 * quarter), 1, '\0');
        writeBytes(dir / "zero.xml", zeroEarly);
        EXPECT_TRUE(testing_support::thrown<model::parse_error>([&] { model::countCodeFile(dir / "zero.xml"); }))
            << quarter;
    }
}

TEST(CodeFileCountsTest, CountsAsTheTreeDoesWhateverTheShape)
{
    const std::string games = testing_support::gamesWithDuplicatesXml();
    // The comment sends the text to the XML parser, a version of 120 cheats stands at the cheat
    // limit, and an empty body gives a database with no games.
    const std::string shapes[] = {
        codeFileXml(games),
        codeFileXml("<!-- read by the XML parser -->\n" + games),
        codeFileXml(games + testing_support::versionXml(120)),
        codeFileXml(""),
    };
    TempDir dir;
    for (const std::string& text : shapes) {
        writeBytes(dir / "codes.xml", text);
        const model::Node::Ptr root = model::readCodeFile(dir / "codes.xml");
        const model::TreeCounts tree = model::countTree(*root);
        const model::CodeFileCounts expected{
            tree.games, tree.versions, tree.cheats,
            static_cast<std::size_t>(root->markDuplicates() + root->markDuplicateCrcs())};
        const auto counts = model::countCodeFile(dir / "codes.xml");
        ASSERT_TRUE(counts) << text;
        EXPECT_EQ(countsText(*counts), countsText(expected)) << text;
    }
    writeBytes(dir / "codes.xml", codeFileXml(games));
    // Pinning the numbers too keeps the count and the tree from changing together unnoticed.
    EXPECT_EQ(countsText(*model::countCodeFile(dir / "codes.xml")), "3 4 5 5");
}

TEST(CodeFileCountsTest, ErrorsAreTheReadersOwn)
{
    TempDir dir;
    writeBytes(dir / "none.xml", "<?xml version=\"1.0\"?>\n<other/>\n");
    // A document without a database element is no code file: the result is empty, not an error.
    EXPECT_FALSE(model::countCodeFile(dir / "none.xml"));

    writeBytes(dir / "full.xml", codeFileXml(testing_support::versionXml(121)));
    // 121 cheats in one version are past the limit and must raise the reader's code_error with its
    // message.
    const auto limit = testing_support::thrown<model::code_error>([&] { model::countCodeFile(dir / "full.xml"); });
    ASSERT_TRUE(limit);
    EXPECT_STREQ(limit->what(), model::CheatLimitMessage);

    const std::string broken[] = {
        codeFileXml("<game title=\"A\">\n<version CRC=\"1\">\n</game>\n"),
        std::string("<?xml version=\"1.0\" \0?>\n<database fmtver=\"1.0\"/>\n", 49), // the text ends at the zero
    };
    for (const std::string& text : broken) {
        writeBytes(dir / "broken.xml", text);
        const auto syntax =
            testing_support::thrown<model::parse_error>([&] { model::countCodeFile(dir / "broken.xml"); });
        const auto read = testing_support::thrown<model::parse_error>([&] { model::readCodeFile(dir / "broken.xml"); });
        ASSERT_TRUE(syntax && read) << text;
        // The streamed count must throw the same syntax error as readCodeFile, with the same
        // message, line and file.
        EXPECT_STREQ(syntax->what(), read->what());
        EXPECT_EQ(syntax->line, read->line);
        EXPECT_EQ(syntax->file, read->file);
    }
}
