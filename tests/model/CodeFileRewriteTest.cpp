// Writing a code file again as it is read gives the bytes of writing the tree it reads.
#include "ChildProcess.h"
#include "CodeFileReader.h"
#include "CodeFileRewrite.h"
#include "CodeFileWriter.h"
#include "CommonShapeParts.h"
#include "Exceptions.h"
#include "TestFiles.h"
#include "TreeText.h"

#include <gtest/gtest.h>

using testing_support::codeFileXml;
using testing_support::firstDifference;
using testing_support::folderListing;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// A file's text, and what it shows.
struct FileCase {
    const char* what;
    std::string text;
};

// Each game has one version with one 300-digit cheat, about 380 bytes a game, so 20000 games come
// to some 7 MiB and 40000 to about 15 MiB.
std::string manyGames(int count)
{
    std::string games;
    for (int game = 0; game < count; ++game)
        games += "<game title=\"G" + std::to_string(game) + "\"><version CRC=\"" + std::to_string(game)
                 + "\"><cheat name=\"c\">" + std::string(300, '2') + "</cheat></version></game>\n";
    return games;
}

// Counts the games handed to it.
class GameCounter : public model::CommonShapeSink {
public:
    // Only games are counted; versions are ignored and every cheat returns true.
    void game(std::string_view) override { ++games; }
    void version(std::string_view, std::string_view) override {}
    bool cheat(std::string_view, std::string_view, model::CodeFormat, std::string_view, std::string_view) override
    {
        return true;
    }
    int games = 0;
};

// How many games the first of a file's parts holds; nothing when it is not read in parts.
std::optional<int> gamesOfFirstPart(const boost::filesystem::path& file)
{
    // split gives nothing for a file not read in parts; otherwise there is one counter per part,
    // and read asks for each part index which sink takes that part's games.
    const std::optional<model::CommonShapeParts> parts = model::CommonShapeParts::split(file);
    if (!parts)
        return std::nullopt;
    std::vector<GameCounter> counters(parts->count());
    parts->read([&counters](std::size_t part, auto) -> model::CommonShapeSink& { return counters[part]; });
    return counters.front().games;
}

} // namespace

// Each text is rewritten from in.xml to out.xml, and the bytes must equal codeFileText of the tree
// read from the same file; firstDifference comparing to "" means no difference.
TEST(CodeFileRewriteTest, WritesWhatTheTreeWouldWhateverTheShape)
{
    // The cases stretch the short path: quoting, references and white space in codes, a byte order
    // mark, doubled attributes, CRLF between cheats, a zero byte after the end, and a file large
    // enough to be read in parts.
    const FileCase cases[] = {
        {"no games", codeFileXml("")},
        {"a closed database", "<?xml version=\"1.0\"?><database fmtver=\"1.0\"/>"},
        {"empty elements", codeFileXml("<game title=\"A\"/><game title=\"B\"><version CRC=\"1\"/></game>")},
        {"values to escape",
         codeFileXml("<game title='say \"hi\" &amp; &lt;go&gt;'><version CRC=\"1\" title=\"(J)\">"
                     "<cheat format=\"PAR\" hacker=\"it's\" name=\"&#x41;&#66;\">  12\n34&amp;</cheat>"
                     "<cheat name=\"two\"> \t\n </cheat></version></game>")},
        {"a byte order mark, other attributes and white space",
         "\xEF\xBB\xBF<?xml version='1.0'?>\n<?other?>\r\n<database fmtver=\"1.0\" x=\"y\">\n\t<game  title = \"A\" "
         "codeCount=\"9\" title=\"second\">\n<version CRC='2' codeCount='7'>\n<cheat name='n' hacker='h' "
         "format='CB'>1</cheat>\n</version>\n</game>\n</database>\n\n"},
        {"cheats as the writer lays them out, and others beside them",
         codeFileXml("<game title=\"A\"><version CRC=\"1\" codeCount=\"9\" title=\"\">\r\n\t\t\t"
                     "<cheat format=\"CB\" hacker=\"K&amp;R\" name=\"it's &lt;1&gt;\">a&amp;b&gt;c</cheat>\r\n"
                     "<cheat format=\"Raw\" hacker=\"\" name=\"\"/><cheat format=\"Raw\" hacker=\"\" name=\"\"></cheat>"
                     "<cheat format=\"CB\" hacker=\"h\" name=\"n\"> 1 </cheat></version></game>")},
        {"a zero byte after the end", codeFileXml("<game title=\"A\"/>") + std::string(1, '\0') + "<rest"},
        {"more than is read at a time", codeFileXml(manyGames(20000))},
    };
    TempDir dir;
    for (const auto& c : cases) {
        writeBytes(dir / "in.xml", c.text);
        ASSERT_TRUE(model::rewriteCommonCodeFile(dir / "in.xml", dir / "out.xml", false)) << c.what;
        EXPECT_EQ(
            firstDifference(readBytes(dir / "out.xml"), model::codeFileText(*model::readCodeFile(dir / "in.xml"))), "")
            << c.what;
    }

    // A file in the writer's layout comes out as it went in.
    const std::string written = model::codeFileText(*model::readCodeFile(dir / "in.xml"));
    writeBytes(dir / "in.xml", written);
    ASSERT_TRUE(model::rewriteCommonCodeFile(dir / "in.xml", dir / "out.xml", false));
    EXPECT_EQ(firstDifference(readBytes(dir / "out.xml"), written), "");

    // Back into the file itself, checked against what was read.
    writeBytes(dir / "in.xml", codeFileXml("<game title=\"A\"/>"));
    // With the same path as input and output and true, the file itself is replaced. The result is
    // the writer's layout: a UTF-8 declaration, CRLF line ends and tab indentation.
    ASSERT_TRUE(model::rewriteCommonCodeFile(dir / "in.xml", dir / "in.xml", true));
    EXPECT_EQ(readBytes(dir / "in.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<database fmtver=\"1.0\">\r\n"
                                         "\t<game title=\"A\"/>\r\n</database>\r\n");
}

TEST(CodeFileRewriteTest, LeavesOtherShapesToTheTree)
{
    // Each of these is not the common shape or fails to read, so the rewrite must return false
    // instead of writing.
    const FileCase cases[] = {
        {"a comment", codeFileXml("<!-- x --><game title=\"A\"/>")},
        {"an unknown element", codeFileXml("<games/>")},
        {"no database", "<?xml version=\"1.0\"?>\n<other/>\n"},
        {"a syntax error at the end", codeFileXml("<game title=\"A\"/>") + "x"},
        {"a version over the cheat limit", codeFileXml(testing_support::versionXml(121))},
        {"a comment in the last of its parts", codeFileXml(manyGames(40000) + "<!-- x -->")},
    };
    TempDir dir;
    // out.xml holds "old" beforehand, so any write to it would show.
    writeBytes(dir / "out.xml", "old");
    for (const auto& c : cases) {
        writeBytes(dir / "in.xml", c.text);
        EXPECT_FALSE(model::rewriteCommonCodeFile(dir / "in.xml", dir / "out.xml", false)) << c.what;
        EXPECT_EQ(readBytes(dir / "out.xml"), "old") << c.what;
        // The listing shows no file left behind beside in.xml and out.xml.
        EXPECT_EQ(folderListing(dir.path()), "in.xml\nout.xml\n") << c.what;
    }
}

// A large file is printed in parts side by side, to the same bytes; one written back into
// itself, checked against what was read, is read whole.
TEST(CodeFileRewriteTest, PrintsLargeFilesInPartsAsTheTreeIs)
{
    // 40000 games, about 15 MiB, are read and printed in several parts.
    const std::string games = manyGames(40000);
    const FileCase cases[] = {
        {"games to lay out anew", codeFileXml(games)},
        // The first part ends at the first game after a place near 3.7 MiB, which here
        // falls in the white space just before the games.
        {"a first part without games", codeFileXml(std::string(3784u << 10, '\n') + games)},
    };
    TempDir dir;
    const boost::filesystem::path in = dir / "in.xml";
    const boost::filesystem::path out = dir / "out.xml";
    const boost::filesystem::path again = dir / "again.xml";
    for (const auto& c : cases) {
        writeBytes(in, c.text);
        // The expected bytes come from the tree, read whole.
        const std::string expected = model::codeFileText(*model::readCodeFile(in));
        ASSERT_TRUE(model::rewriteCommonCodeFile(in, out, false)) << c.what;
        EXPECT_EQ(firstDifference(readBytes(out), expected), "") << c.what;
        // In the writer's layout, the cheats are copied as they stand.
        ASSERT_TRUE(model::rewriteCommonCodeFile(out, again, false)) << c.what;
        EXPECT_EQ(firstDifference(readBytes(again), expected), "") << c.what;
        // Written back into in.xml itself with true, the file must still end with the tree's
        // bytes.
        ASSERT_TRUE(model::rewriteCommonCodeFile(in, in, true)) << c.what;
        EXPECT_EQ(firstDifference(readBytes(in), expected), "") << c.what;
    }
    writeBytes(in, cases[1].text);
    // The leading line feeds fill the first part, so it holds no games.
    EXPECT_EQ(gamesOfFirstPart(in), 0);
}

TEST(CodeFileRewriteTest, AFullDiskWhilePartsAreWrittenKeepsTheOldBytes)
{
    TempDir dir;
    writeBytes(dir / "in.xml", codeFileXml(manyGames(40000)));
    writeBytes(dir / "out.xml", "old");
    // The rewrite runs in a child, so the file size limit and its failure stay out of the test
    // process; the child returns 1 when the rewrite throws stream_error.
    const int status = testing_support::runInChild([&] {
        testing_support::limitFileSize(6u << 20); // past the first part
        try {
            model::rewriteCommonCodeFile(dir / "in.xml", dir / "out.xml", false);
            return 0;
        } catch (const model::stream_error&) {
            return 1;
        }
    });
    EXPECT_EQ(status, 1);
    // The failed rewrite must leave out.xml as it was, and the listing below shows that no partly
    // written file remains in the folder.
    EXPECT_EQ(readBytes(dir / "out.xml"), "old");
    EXPECT_EQ(folderListing(dir.path()), "in.xml\nout.xml\n");
}
