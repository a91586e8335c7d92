// Counting a code file without keeping its tree gives what the tree gives.
#include "CodeFileCounts.h"
#include "CodeFileReader.h"
#include "Exceptions.h"
#include "TestFiles.h"
#include "Thrown.h"
#include "TreeText.h"
#include "TreeWalk.h"

#include <gtest/gtest.h>

using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

std::string database(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<database fmtver=\"1.0\">\n" + body + "</database>\n";
}

std::string countsText(const model::CodeFileCounts& counts)
{
    return std::to_string(counts.games) + " " + std::to_string(counts.versions) + " " + std::to_string(counts.cheats)
           + " " + std::to_string(counts.duplicates);
}

} // namespace

TEST(CodeFileCountsTest, CountsAsTheTreeDoesWhateverTheShape)
{
    // Two games of one title; a CRC twice in one game and once more in another; a cheat
    // twice in a version, and the same name by another author.
    const std::string games = "<game title=\"A\"><version CRC=\"1\">"
                              "<cheat name=\"x\" hacker=\"h\">1234:56</cheat><cheat name=\"x\" hacker=\"h\"/>"
                              "<cheat name=\"x\" hacker=\"i\"/></version><version CRC=\"1\"/></game>\n"
                              "<game title=\"A\"><version CRC=\"1\"/><version CRC=\"2\"/></game>\n"
                              "<game title=\"B\"/>\n";
    const std::string shapes[] = {
        database(games),
        database("<!-- read by the XML parser -->\n" + games),
        database(games + testing_support::versionXml(120)),
        database(""),
    };
    TempDir dir;
    for (const std::string& text : shapes) {
        writeBytes(dir / "codes.xml", text);
        const model::Node::Ptr root = model::readCodeFile(dir / "codes.xml");
        const model::TreeCounts tree = model::countTree(*root);
        const model::CodeFileCounts expected{tree.games, tree.versions, tree.cheats,
                                             static_cast<std::size_t>(model::markTreeDuplicates(*root))};
        const auto counts = model::countCodeFile(dir / "codes.xml");
        ASSERT_TRUE(counts) << text;
        EXPECT_EQ(countsText(*counts), countsText(expected)) << text;
    }
    writeBytes(dir / "codes.xml", database(games));
    EXPECT_EQ(countsText(*model::countCodeFile(dir / "codes.xml")), "3 4 3 5");
}

TEST(CodeFileCountsTest, ErrorsAreTheReadersOwn)
{
    TempDir dir;
    writeBytes(dir / "none.xml", "<?xml version=\"1.0\"?>\n<other/>\n");
    EXPECT_FALSE(model::countCodeFile(dir / "none.xml"));

    writeBytes(dir / "full.xml", database(testing_support::versionXml(121)));
    const auto limit = testing_support::thrown<model::code_error>([&] { model::countCodeFile(dir / "full.xml"); });
    ASSERT_TRUE(limit);
    EXPECT_STREQ(limit->what(), model::CheatLimitMessage);

    writeBytes(dir / "broken.xml", database("<game title=\"A\">\n<version CRC=\"1\">\n</game>\n"));
    const auto syntax = testing_support::thrown<model::parse_error>([&] { model::countCodeFile(dir / "broken.xml"); });
    const auto read = testing_support::thrown<model::parse_error>([&] { model::readCodeFile(dir / "broken.xml"); });
    ASSERT_TRUE(syntax && read);
    EXPECT_STREQ(syntax->what(), read->what());
    EXPECT_EQ(syntax->line, read->line);
    EXPECT_EQ(syntax->file, read->file);
}
