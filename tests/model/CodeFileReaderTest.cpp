/*
 * Checks that code files read by readCodeFile, or by the parseText helper over a string, become a
 * tree of games, versions and cheats, compared through outlineOf text and node equality. Many
 * cases read the same body twice: once in the common shape that readCommonCodeFile takes, and once
 * behind a leading comment that sends it to the XML parser. Both trees must then be equal. Errors
 * are caught through testing_support::thrown and checked by message, node path, line or file.
 * Large inputs check that a file whose memory was partly given back, or a game wider than the
 * reader's window, still yields the whole tree, its duplicate marks and the file's stamp.
 */
#include "CodeFileReader.h"
#include "Thrown.h"
#include "CommonCodeFileReader.h"
#include "FileContent.h"
#include "ParseErrors.h"
#include "Exceptions.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "Utf.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

using model::Node;
using testing_support::codeFileXml;
using testing_support::outlineOf;
using testing_support::parseText;
using testing_support::TempDir;
using testing_support::writeBytes;

// The text is lenient input. An unknown attribute is ignored, and the first of two name attributes
// wins. A cheat's code is trimmed and keeps only its text before the CDATA section. A version may
// lack its CRC, and the mismatched closing tag "</chase>" is accepted.
TEST(CodeFileReaderTest, ReadsGamesVersionsAndCheatsInDocumentOrder)
{
    const Node::Ptr root = parseText(codeFileXml(
        "<!-- a comment between elements -->\n"
        "\t<game title=\"Race &amp; Chase\" extra=\"ignored\">\n"
        "\t\t<version CRC=\"1A2B3C4D\" codeCount=\"7\" title=\"(J)\">\n"
        "\t\t\t<cheat format=\"GameShark\" hacker=\"Ann\" name=\"Speed\">\n   0123ABCD,0123ABCE  \n</cheat>\n"
        "\t\t\t<cheat name=\"Lives\" name=\"second name\">R&amp;D<![CDATA[ignored]]>later text</cheat>\n"
        "\t\t\t<cheat hacker=\"Bob\" name=\"Empty\"/>\n"
        "\t\t</version>\n"
        "\t\t<version title=\"no crc\"/>\n"
        "\t</chase>\n"
        "\t<game/>\n"));
    ASSERT_TRUE(root);
    // The final empty line is the untitled game; "   no crc" is a version with an empty CRC
    // followed by its title.
    EXPECT_EQ(outlineOf(*root, true), "Race & Chase\n"
                                      "  1A2B3C4D (J)\n"
                                      "    Speed [Ann] = 0123ABCD,0123ABCE #GameShark\n"
                                      "    Lives [] = R&D\n"
                                      "    Empty [Bob]\n"
                                      "   no crc\n"
                                      "\n");
    EXPECT_EQ(root->children()[0]->children()[1]->crc, "");
}

TEST(CodeFileReaderTest, DocumentWithoutDatabaseGivesEmptyResult)
{
    // Without a database element the result is null, not an error, even for empty text or white
    // space only.
    for (const char* text : {"", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"?>\n<other/>\n", "  \n"})
        EXPECT_EQ(parseText(text), nullptr) << text;
}

TEST(CodeFileReaderTest, ByteOrderMarkAndDecodingOfReferences)
{
    // The byte order mark is skipped, hex and decimal references decode to UTF-8 including a
    // character beyond the Basic Multilingual Plane, and an unknown named reference stays as
    // written.
    const Node::Ptr root =
        parseText("\xEF\xBB\xBF" + codeFileXml("<game title=\"&#x30B2;&#12540;&#x1F3AE;&lt;&unknown;\"/>"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->children()[0]->title, "ゲー🎮<&unknown;");
}

TEST(CodeFileReaderTest, FormatErrorsNameTheNode)
{
    struct Case {
        std::string text;
        std::string message;
        std::string path;
    };
    // The format version must be exactly "1.0", with no leading space. The node path is built from
    // game titles and "CRC:" plus the version's CRC and title. The format name is matched with its
    // case: "GameShark" is read in the first test while "gameshark" is refused here.
    const Case cases[] = {
        {"<database/>", "バージョンが一致しません。", "database"},
        {"<database fmtver=\"1.1\"/>", "バージョンが一致しません。", "database"},
        {"<database fmtver=\" 1.0\"/>", "バージョンが一致しません。", "database"},
        {codeFileXml("<game title=\"A\"/>word<game/>"), "正しくないノードが存在しています。", "/"},
        {codeFileXml("<games/>"), "正しくないノードが存在しています。", "/games"},
        {codeFileXml("<game title=\"Alpha\"><cheat/></game>"), "正しくないノードが存在しています。", "/Alpha/cheat"},
        {codeFileXml("<game title=\"A\"><version CRC=\"1\"><Cheat/></version></game>"),
         "正しくないノードが存在しています。", "/A/CRC:1/Cheat"},
        {codeFileXml("<game title=\"A\"><version CRC=\"1\"><cheat><x/></cheat></version></game>"), "", ""},
        {codeFileXml(
             "<game title=\"Alpha\"><version CRC=\"1A\" title=\"(J)\"><cheat format=\"gameshark\"/></version></game>"),
         "gamesharkは非対応のフォーマット形式です。", "/Alpha/CRC:1A (J)"},
    };
    for (const Case& c : cases) {
        // An empty message marks text that must be read without error, here markup inside a cheat.
        if (c.message.empty()) {
            EXPECT_NO_THROW(parseText(c.text)) << c.text;
            continue;
        }
        // thrown runs the call and yields the node_error it raised, or nothing when none was
        // raised, which counts as a failure.
        if (const auto error = testing_support::thrown<model::node_error>([&] { parseText(c.text); })) {
            EXPECT_EQ(error->what(), c.message) << c.text;
            EXPECT_EQ(error->path, c.path) << c.text;
        } else {
            ADD_FAILURE() << "accepted: " << c.text;
        }
    }
}

TEST(CodeFileReaderTest, SyntaxErrorsCarryTheirLine)
{
    testing_support::expectParseErrors(
        {
            {"<database fmtver=\"1.0\">\n<game title=\"A\">\n<version CRC=1/>\n</game></database>",
             "引用符（' または \"）がありません", 3},
            {"<database fmtver=\"1.0\">\n\n\n<game title=\"A\">", "データが途中で終わっています", 4},
            {"<database fmtver=\"1.0\">\n<game title=\"&#xZZ;\"/></database>", "「;」がありません", 2},
            {"<database fmtver=\"1.0\">\n\n<game title=\"&#x110000;\"/></database>", "数値文字参照が正しくありません",
             3},
            {"junk", "「<」がありません", 1},
            {"<database fmtver=\"1.0\">\n<game title=\"A\" title/>\n</database>", "「=」がありません", 2},
        },
        [](const std::string& text) { parseText(text); });
}

TEST(CodeFileReaderTest, VersionHoldsAtMostOneHundredTwentyCheats)
{
    // The assertion below pins MaxCheatsPerVersion at 120; one cheat more must raise code_error
    // rather than be read.
    const Node::Ptr root = parseText(codeFileXml(testing_support::versionXml(model::MaxCheatsPerVersion)));
    EXPECT_EQ(root->children()[0]->children()[0]->children().size(), 120u);
    if (const auto error = testing_support::thrown<model::code_error>(
            [&] { parseText(codeFileXml(testing_support::versionXml(model::MaxCheatsPerVersion + 1))); })) {
        EXPECT_STREQ(error->what(), "コードの登録最大数を越えています。");
    } else {
        ADD_FAILURE() << "121 cheats accepted";
    }
}

TEST(CodeFileReaderTest, ReadsFilesOfEitherExtension)
{
    TempDir dir;
    const std::string text =
        codeFileXml("<game title=\"A\"><version CRC=\"1\"><cheat name=\"x\">1234:56</cheat></version></game>");
    writeBytes(dir / "codes-fc.xml", text);
    // The .txt file carries a byte order mark ahead of the same text, and both must give equal
    // trees.
    writeBytes(dir / "list-fc.txt", "\xEF\xBB\xBF" + text);
    const Node::Ptr fromXml = model::readCodeFile(dir / "codes-fc.xml");
    const Node::Ptr fromTxt = model::readCodeFile(dir / "list-fc.txt");
    ASSERT_TRUE(fromXml && fromTxt);
    EXPECT_TRUE(*fromXml == *fromTxt);
    EXPECT_EQ(outlineOf(*fromXml), "A\n  1\n    x [] = 1234:56\n");
}

TEST(CodeFileReaderTest, FileErrorsNameTheFile)
{
    TempDir dir;
    writeBytes(dir / "broken.xml", "<database fmtver=\"1.0\">\n<game title=\"A\">\n<version CRC=1/>\n");
    // mkfifo makes a named pipe, which the reader must refuse as not a regular file.
    ASSERT_EQ(::mkfifo((dir / "pipe.xml").c_str(), 0644), 0);
    {
        // A sparse file of 4 GiB is refused before anything is read.
        const int fd = ::open((dir / "huge.xml").c_str(), O_CREAT | O_WRONLY, 0644);
        // 4294967296 is 2^32 bytes; ftruncate extends the empty file to that size without writing
        // data.
        ASSERT_EQ(::ftruncate(fd, 4294967296LL), 0);
        ::close(fd);
    }
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"missing.xml", "ファイルを開けません。（ファイルまたはフォルダがありません）"},
        {"", "ファイルを開けません。（フォルダです）"}, // the folder itself
        {"pipe.xml", "ファイルを開けません。（通常のファイルではありません）"},
        {"huge.xml", "File is too big."},
    };
    for (const Case& c : cases) {
        // An empty name stands for the temporary folder itself.
        const auto path = c.name.empty() ? dir.path() : dir / c.name;
        if (const auto error = testing_support::thrown<model::stream_error>([&] { model::readCodeFile(path); })) {
            EXPECT_EQ(error->what(), c.message) << c.name;
            // Each stream_error carries the path as pathToUtf16 renders it.
            EXPECT_EQ(error->file, model::pathToUtf16(path));
        } else {
            ADD_FAILURE() << "read " << c.name;
        }
    }
    if (const auto error =
            testing_support::thrown<model::parse_error>([&] { model::readCodeFile(dir / "broken.xml"); })) {
        EXPECT_EQ(error->line, 3);
        EXPECT_EQ(error->file, model::pathToUtf16(dir / "broken.xml"));
    } else {
        ADD_FAILURE() << "broken file read";
    }
}

// Files of the common shape are read without building an XML document; a comment before
// "database" makes the XML parser read the same text. Both must give the same tree.
TEST(CodeFileReaderTest, CommonShapeReadsLikeTheXmlParser)
{
    // Whether the fast reader takes the text, and then the tree it builds must be the
    // parser's; what it leaves (odd references, a code of white space only, markup inside
    // a code) goes to the parser.
    struct Case {
        std::string body;
        // Whether readCommonCodeFile takes the text itself rather than leaving it to the XML
        // parser.
        bool fast;
    };
    // The fast reader refuses several inputs: leading zeros or a malformed number in a reference,
    // unknown or unterminated references, a code of only white space, and markup inside a code. It
    // still takes single quotes, doubled attributes, white space inside tags, a byte 0xFF, and a
    // closing tag with a space or of the wrong name.
    const Case cases[] = {
        {"<game title=\"A &amp; B &lt;&gt; &apos;&quot; &#65;&#x3042;&#x41;\"/>", true},
        {"<game title='single \"quoted\"'><version CRC=\"1\" CRC=\"2\" title=\"\"/></game>", true},
        {"<game\n title = \"spaced\" ><version\tCRC=\"1\"/></game >", true},
        {"<game title=\"a\"b=\"c\"/>", true},
        {"<game title=\"&unknown; &amp\"/>", false},
        {"<game title=\"&#1a; &#0065;\"/>", false},
        {"<game><version CRC=\"1\"><cheat name=\"n\">  code &#32; </cheat></version></game>", true},
        {"<game><version CRC=\"1\"><cheat> &#32;</cheat><cheat>\n\t</cheat></version></game>", false},
        {"<game><version CRC=\"1\"><cheat>first<x/>second</cheat></version></game>", false},
        {"<game><version CRC=\"1\"><cheat format=\"CB\" hacker=\"h\">1234</cheat ></version></game>", true},
        {"<game title=\"\xEF\xBC\xA1\xFF\"></wrong>", true},
        // Cheats as the writer lays them out, with and without references, and beside others.
        {"<game><version CRC=\"1\"><cheat format=\"AR12\" hacker=\"K&amp;R\" name=\"a &lt;b&gt; "
         "'c'\">02&amp;&gt;:1</cheat>"
         "<cheat format=\"Raw\" hacker=\"\" name=\"\"/><cheat format=\"CB\" hacker=\"h\" name=\"n\"> 1&#65; </cheat>"
         "<cheat format=\"CB\" hacker=\"&quot;\" name=\"\"></cheat></version></game>",
         true},
    };
    for (const Case& c : cases) {
        // common opens with the XML declaration and another processing instruction, which the fast
        // reader accepts; viaParser opens with a comment, which it refuses in every case here.
        const std::string common =
            "<?xml version=\"1.0\"?><?other pi?>\n<database fmtver=\"1.0\">" + c.body + "</database>\n";
        const std::string viaParser = "<!-- c --><database fmtver=\"1.0\">" + c.body + "</database>\n";
        EXPECT_EQ(model::readCommonCodeFile(common.c_str(), common.size()) != nullptr, c.fast) << c.body;
        EXPECT_EQ(model::readCommonCodeFile(viaParser.c_str(), viaParser.size()), nullptr) << c.body;
        // parseText takes whichever path applies, so fast and full come from different readers
        // whenever fast is true.
        const Node::Ptr fast = parseText(common);
        const Node::Ptr full = parseText(viaParser);
        ASSERT_TRUE(fast && full) << c.body;
        EXPECT_EQ(outlineOf(*fast), outlineOf(*full)) << c.body;
        EXPECT_TRUE(*fast == *full) << c.body;
    }
    // The parser decodes the leading-zero reference that the fast reader refused.
    EXPECT_EQ(outlineOf(*parseText(codeFileXml("<game title=\"&#0065;&#x3042;\"/>"))), "Aあ\n");
    // A code of a space and a reference to a space comes out empty, so white space from a
    // reference is trimmed like written white space.
    EXPECT_EQ(parseText(codeFileXml("<game><version CRC=\"1\"><cheat> &#32;</cheat></version></game>"))
                  ->children()[0]
                  ->children()[0]
                  ->children()[0]
                  ->code,
              "");
    // "<?>" opens a processing instruction that it does not close.
    if (const auto error =
            testing_support::thrown<model::parse_error>([&] { parseText("<?><database fmtver=\"1.0\"/>\n"); })) {
        // The message is the one given above for text that ends too early.
        EXPECT_STREQ(error->what(), "データが途中で終わっています");
    } else {
        ADD_FAILURE() << "read an unclosed processing instruction";
    }
}

TEST(CodeFileReaderTest, SyntaxErrorAfterTheCheatLimitIsReportedAsSyntaxError)
{
    // The 121st cheat comes before the unquoted title, yet the error must be parse_error, not the
    // limit's code_error.
    const std::string body = testing_support::versionXml(model::MaxCheatsPerVersion + 1) + "\n<game title=1/>";
    EXPECT_THROW(parseText(codeFileXml(body)), model::parse_error);
}

// A large file's memory is given back behind the fast reader; a file that turns out to
// need the XML parser after that is read again, whole.
TEST(CodeFileReaderTest, LargeFilesAreGivenBackAsTheyAreReadAndReadAgainWhenNeeded)
{
    std::string games;
    // Each game is over 200 bytes, and the loop stops once the games pass 10 MiB.
    for (int game = 0; games.size() < (10u << 20); ++game)
        games += "<game title=\"" + std::string(200, 'g') + std::to_string(game) + "\"/>\n";
    TempDir dir;
    writeBytes(dir / "plain.xml", codeFileXml(games));
    const model::FileContent plain = [&] {
        model::FileContent content = model::readFileContent(dir / "plain.xml");
        // Everything before the first 5 MiB is given back inside the lambda, and plain holds the
        // result.
        content.releaseBefore(content.bytes.get() + (5u << 20));
        return content;
    }();
    EXPECT_TRUE(plain.released());
    // Bytes given back read as zeros, while the end, past the released part, still holds the
    // closing tag.
    EXPECT_EQ(std::string(plain.bytes.get(), 16), std::string(16, '\0'));
    EXPECT_EQ(std::string(plain.bytes.get() + plain.size - 12, 12), "</database>\n");

    // The comment before the end leaves the common shape only after most of the file.
    writeBytes(dir / "late-comment.xml", codeFileXml(games + "<!-- late -->\n"));
    model::FileStamp stamp;
    // The late comment leaves the file to be read again whole. The count of games, one per line
    // feed, and the first game's title show nothing was lost, and the stamp records the full size.
    const Node::Ptr root = model::readCodeFile(dir / "late-comment.xml", &stamp);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->children().size(), static_cast<std::size_t>(std::count(games.begin(), games.end(), '\n')));
    EXPECT_EQ(root->children().front()->title, std::string(200, 'g') + "0");
    EXPECT_EQ(stamp.size, codeFileXml(games + "<!-- late -->\n").size());
}

// A game too large for the reader's window (a few MiB here) is read whole all the same,
// between games that fit it, with its marks and the file's stamp.
TEST(CodeFileReaderTest, GameLargerThanTheReadersWindowIsReadWhole)
{
    std::string large = "<game title=\"Large\">";
    int versions = 0;
    // Versions of 120 cheats each are added until the game alone passes 5 MiB, more than the
    // reader's window.
    for (; large.size() < (5u << 20); ++versions) {
        large += "<version CRC=\"" + std::to_string(versions) + "\">";
        for (int cheat = 0; cheat < model::MaxCheatsPerVersion; ++cheat)
            large += "<cheat name=\"c" + std::to_string(cheat) + "\" hacker=\"x\">0200F2CF:00000079</cheat>";
        large += "</version>";
    }
    large += "</game>\n";
    // Two games titled "A" stand on either side of the large one, so the one after it is the only
    // duplicate.
    const std::string text = codeFileXml("<game title=\"A\"/>\n" + large + "<game title=\"A\"/>\n");
    const TempDir dir;
    writeBytes(dir / "codes.xml", text);

    model::FileStamp stamp;
    // Starting at -1 shows whether readCodeFile wrote the count at all.
    int duplicates = -1;
    const Node::Ptr root = model::readCodeFile(dir / "codes.xml", &stamp, &duplicates);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children().size(), 3u);
    const Node& read = *root->children()[1];
    EXPECT_EQ(read.title, "Large");
    EXPECT_EQ(read.children().size(), static_cast<std::size_t>(versions));
    EXPECT_EQ(read.children().back()->children().size(), static_cast<std::size_t>(model::MaxCheatsPerVersion));
    EXPECT_EQ(read.children().back()->children().back()->code, "0200F2CF:00000079");
    EXPECT_EQ(duplicates, 1); // the second game titled "A"
    // The mark is on the tree's last child, the second "A".
    EXPECT_TRUE(root->children().back()->testFlag(Node::Duplicate));
    EXPECT_EQ(stamp.size, text.size());
}

// Marks found while reading are those of the finished tree's marking, counted alike, by
// the fast reader and by the XML parser.
TEST(CodeFileReaderTest, ReadingMarksDuplicatesAsTheTreeDoes)
{
    const std::string games = testing_support::gamesWithDuplicatesXml();
    const TempDir dir;
    // The second text's comment sends it to the XML parser, so both readers must meet the same
    // expectations.
    for (const std::string& text : {codeFileXml(games), codeFileXml("<!-- read by the XML parser -->\n" + games)}) {
        writeBytes(dir / "codes.xml", text);
        int duplicates = -1;
        const Node::Ptr marked = model::readCodeFile(dir / "codes.xml", nullptr, &duplicates);
        EXPECT_EQ(duplicates, 5);
        // Marks appear as a trailing "!" in the outline when outlineOf is given true.
        EXPECT_EQ(outlineOf(*marked, true), "A !\n  1 !\n    x [h] = 1234:56 !\n    x [h] !\n    x [i]\n    ab [c]\n"
                                            "    a [bc]\n  1 !\nA !\n  1 !\n  2\nB\n");
        const Node::Ptr later = model::readCodeFile(dir / "codes.xml");
        // Marking the tree after reading must count the same five and place the same marks.
        EXPECT_EQ(later->markDuplicates() + later->markDuplicateCrcs(), duplicates);
        EXPECT_EQ(outlineOf(*later, true), outlineOf(*marked, true));
    }
}
