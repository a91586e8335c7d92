/*
 * Checks the text codeFileText builds from a node tree and the bytes writeCodeFile and
 * writeEmptyCodeFile leave on disk. That text is a declaration, then a database element whose
 * games, versions and cheats sit one tab deeper per level, with every line ending in CRLF. Trees
 * come from outlines, where a cheat line reads title [hacker] = stored code #format. The tests fix
 * the escaping and quote choice, the counted codeCount and a byte-identical round trip through
 * readCodeFile.
 */
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "TestFiles.h"
#include "TreeText.h"

#include <gtest/gtest.h>

using model::Node;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::treeFromOutline;

namespace {

// Every expected text starts with this line, its CRLF included.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

} // namespace

TEST(CodeFileWriterTest, EmptyTreeIsTwoLines)
{
    // A root with no games gives a self-closed database element, and the string form and the
    // written file must match byte for byte.
    const std::string expected = Declaration + "<database fmtver=\"1.0\"/>\r\n";
    EXPECT_EQ(model::codeFileText(Node(model::NodeType::Root)), expected);

    TempDir dir;
    model::writeEmptyCodeFile(dir / "codes-fc.xml");
    EXPECT_EQ(readBytes(dir / "codes-fc.xml"), expected);
}

TEST(CodeFileWriterTest, LayoutOfGamesVersionsAndCheats)
{
    const Node::Ptr root = treeFromOutline("Race\n"
                                           "  1A2B3C4D (J)\n"
                                           "    Speed [Ann] = 1234:56,1234:57 #Action Replay/GameShark\n"
                                           "    No code [Bob]\n"
                                           "  0000FFFF\n"
                                           "Empty game\n");
    // Attributes come in byte order of their names, so CRC precedes codeCount. A cheat with no
    // code and no format gets format Raw and closes itself, as do a version with no cheats
    // (codeCount 0, empty title) and a game with no versions.
    EXPECT_EQ(model::codeFileText(*root), Declaration
                                              + "<database fmtver=\"1.0\">\r\n"
                                                "\t<game title=\"Race\">\r\n"
                                                "\t\t<version CRC=\"1A2B3C4D\" codeCount=\"2\" title=\"(J)\">\r\n"
                                                "\t\t\t<cheat format=\"Action Replay/GameShark\" hacker=\"Ann\" "
                                                "name=\"Speed\">1234:56,1234:57</cheat>\r\n"
                                                "\t\t\t<cheat format=\"Raw\" hacker=\"Bob\" name=\"No code\"/>\r\n"
                                                "\t\t</version>\r\n"
                                                "\t\t<version CRC=\"0000FFFF\" codeCount=\"0\" title=\"\"/>\r\n"
                                                "\t</game>\r\n"
                                                "\t<game title=\"Empty game\"/>\r\n"
                                                "</database>\r\n");
}

TEST(CodeFileWriterTest, EscapingAndQuoting)
{
    struct Case {
        std::string title;
        std::string written;
    };
    // Values take double quotes unless they hold a double quote, then single quotes, and an
    // apostrophe is escaped only inside single quotes. Ampersand, less-than and greater-than are
    // always escaped, and a line feed is written as CRLF.
    const Case cases[] = {
        {"A & B <C>", "title=\"A &amp; B &lt;C&gt;\""}, {"It's", "title=\"It's\""},
        {"Say \"hi\"", "title='Say \"hi\"'"},           {"\"It's\"", "title='\"It&apos;s\"'"},
        {"two\nlines", "title=\"two\r\nlines\""},       {"", "title=\"\""},
    };
    for (const Case& c : cases) {
        const Node::Ptr root = treeFromOutline("x\n");
        root->children()[0]->title = c.title;
        EXPECT_EQ(model::codeFileText(*root),
                  Declaration + "<database fmtver=\"1.0\">\r\n\t<game " + c.written + "/>\r\n</database>\r\n")
            << c.title;
    }

    const Node::Ptr root = treeFromOutline("G\n  1\n    n [a]\n");
    // In cheat text both quote kinds are escaped along with the ampersand and angle brackets,
    // whatever the attribute quoting, and the trailing line feed becomes CRLF just before the
    // closing tag.
    root->children()[0]->children()[0]->children()[0]->code = "<'&\">\n";
    EXPECT_NE(model::codeFileText(*root).find(">&lt;&apos;&amp;&quot;&gt;\r\n</cheat>\r\n"), std::string::npos);
}

TEST(CodeFileWriterTest, WrittenFileReadsBackAndWritesIdentically)
{
    const Node::Ptr root = treeFromOutline("ゲーム \"Quoted\" & <tagged>\n"
                                           "  1A2B3C4D It's (J)\n"
                                           "    無限 [作者] = 1234:56 #PAR\n"
                                           "    Amp & [<a>] = 0123ABCD,0123ABCE #GameShark\n"
                                           "    Empty [x]\n"
                                           "  FFFFFFFF\n"
                                           "Second\n");
    TempDir dir;
    model::writeCodeFile(dir / "first.xml", *root);
    const Node::Ptr reread = model::readCodeFile(dir / "first.xml");
    ASSERT_TRUE(reread);
    // Non-ASCII titles, quotes and markup characters survive the round trip: the reread tree
    // equals the original by operator==.
    EXPECT_TRUE(*reread == *root);

    model::writeCodeFile(dir / "second.xml", *reread);
    // Writing the reread tree gives the same bytes, so reading loses nothing the writer puts out.
    EXPECT_EQ(readBytes(dir / "first.xml"), readBytes(dir / "second.xml"));
}

TEST(CodeFileWriterTest, CodeCountIsTheRealNumberOfCheats)
{
    std::string text = "<database fmtver=\"1.0\"><game title=\"A\"><version CRC=\"1\" codeCount=\"9\" title=\"\">"
                       "<cheat name=\"x\">1234:56</cheat></version></game></database>";
    const Node::Ptr root = model::parseCodeText(text.data());
    // The file's codeCount of 9 is not kept: the writer counts the one cheat the version holds.
    EXPECT_NE(model::codeFileText(*root).find("codeCount=\"1\""), std::string::npos);
}

// Values far larger than the printer's chunk, escaped to six times their size, come out
// whole; so do many games after them, printed in several chunks.
TEST(CodeFileWriterTest, ValuesAndFilesLargerThanAChunk)
{
    const std::size_t mebibyte = 1 << 20;
    const int smallGames = 50000;
    const Node::Ptr root = treeFromOutline("G\n  1\n    n [a]\n    n [a]\nS\n  2\n");
    // Cloning the second game 49,999 times leaves 50,000 games titled S after the huge first one.
    for (int copy = 1; copy < smallGames; ++copy)
        root->appendChild(root->children()[1]->clone());
    root->children()[0]->children()[0]->children()[0]->code = std::string(mebibyte, '"');
    // Each ampersand escapes to five bytes, so this 2 MiB title is written as 10 MiB; the code of
    // 1 MiB of double quotes becomes 6 MiB.
    root->children()[0]->title = std::string(2 * mebibyte, '&');

    std::string expected = Declaration + "<database fmtver=\"1.0\">\r\n\t<game title=\"";
    for (std::size_t i = 0; i < 2 * mebibyte; ++i)
        expected += "&amp;";
    expected += "\">\r\n\t\t<version CRC=\"1\" codeCount=\"2\" title=\"\">\r\n"
                "\t\t\t<cheat format=\"Raw\" hacker=\"a\" name=\"n\">";
    for (std::size_t i = 0; i < mebibyte; ++i)
        expected += "&quot;";
    expected += "</cheat>\r\n\t\t\t<cheat format=\"Raw\" hacker=\"a\" name=\"n\"/>\r\n\t\t</version>\r\n\t</game>\r\n";
    for (int copy = 0; copy < smallGames; ++copy)
        expected += "\t<game title=\"S\">\r\n\t\t<version CRC=\"2\" codeCount=\"0\" title=\"\"/>\r\n\t</game>\r\n";
    expected += "</database>\r\n";

    const std::string text = model::codeFileText(*root);
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected); // no diff of megabytes when they differ
}
