/*
 * Feeds hostile input to the code-file parser, the reader and writer, and the game database:
 * nesting a million levels deep, markup that hides or fakes nesting, a 20 MiB attribute, invalid
 * UTF-8, out-of-range character references, NUL bytes and device paths. Each case must end in a
 * parse or stream error with a set message and line, or in a tree that keeps the bytes as they
 * were.
 */
#include "CodeFileReader.h"
#include "Thrown.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"
#include "GameDatabase.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "Utf.h"

#include <gtest/gtest.h>

#include <string>

using model::Node;
using testing_support::parseText;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// Builds a code file whose cheat holds `levels` nested <a> elements; 7 bytes a level covers "<a>"
// plus "</a>", and 100 covers the frame.
std::string nested(std::size_t levels)
{
    std::string text = "<database fmtver=\"1.0\">\n<game>\n<version>\n<cheat>";
    text.reserve(levels * 7 + 100);
    for (std::size_t i = 0; i < levels; ++i)
        text += "<a>";
    for (std::size_t i = 0; i < levels; ++i)
        text += "</a>";
    return text + "</cheat></version></game></database>";
}

} // namespace

TEST(HostileFilesTest, DeepNestingIsAnErrorNotACrash)
{
    if (const auto error = testing_support::thrown<model::parse_error>([&] { parseText(nested(1000000)); })) {
        EXPECT_STREQ(error->what(), "要素の入れ子が深すぎます");
        EXPECT_EQ(error->line, 4);
    } else {
        ADD_FAILURE() << "a million levels read";
    }
    // Deep but reasonable nesting inside a cheat is still read (and ignored).
    EXPECT_TRUE(parseText(nested(1000)));

    model::GameDatabase database;
    std::string deepDatabase = "<database>\n";
    for (int i = 0; i < 1000000; ++i)
        deepDatabase += "<g>";
    // A million unclosed <g> under the database root fails the same way, and the failed load
    // leaves no records.
    EXPECT_THROW(database.loadText(deepDatabase), model::parse_error);
    EXPECT_TRUE(database.records.empty());
}

// Where the nesting scan and the parser split a text differently, a deep file could pass
// the scan and overflow the parser, or a valid one be refused.
TEST(HostileFilesTest, MarkupThatTheScanMustSplitLikeTheParser)
{
    std::string million;
    million.reserve(3000000);
    for (int i = 0; i < 1000000; ++i)
        million += "<a>";
    const std::string seenByTheParser[] = {
        "<a b\"c=\"x\">", // a quotation mark inside an attribute name
        "<!x [>", // a bracket in "<!" markup that is no DOCTYPE
    };
    for (const std::string& shape : seenByTheParser) {
        if (const auto error = testing_support::thrown<model::parse_error>(
                [&] { parseText("<database fmtver=\"1.0\">\n" + shape + "\n" + million); })) {
            EXPECT_STREQ(error->what(), "要素の入れ子が深すぎます") << shape;
            EXPECT_EQ(error->line, 3) << shape;
        } else {
            ADD_FAILURE() << shape;
        }
    }
    // Markup that its own opener does not end hides what follows from the parser.
    const std::string deep = million.substr(0, 6000 * 3);
    // The cut keeps 6000 whole "<a>" tags because its length is a multiple of 3. The parse must
    // succeed because the tags lie inside a comment or processing instruction that runs on to the
    // close.
    for (const auto& [open, close] : {std::pair{"<!-->", "-->"}, std::pair{"<?>", "?>"}})
        EXPECT_TRUE(parseText(std::string("<database fmtver=\"1.0\">") + open + deep + close + "</database>")) << open;
}

TEST(HostileFilesTest, NestingHiddenInMarkupDoesNotCount)
{
    std::string opens;
    for (int i = 0; i < 6000; ++i)
        opens += "<a>";
    const std::string text = "<database fmtver=\"1.0\"><!-- " + opens + " --><game title=\"" + opens
                             + "\">"
                               "<version><cheat><![CDATA["
                             + opens + "]]></cheat></version></game></database>";
    // Opening tags inside a comment, an attribute value and CDATA add no depth, and the title
    // keeps all 18,000 bytes of them.
    const Node::Ptr root = parseText(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->children()[0]->title.size(), opens.size());
}

TEST(HostileFilesTest, HugeAttributeValue)
{
    const std::string title(20 * 1024 * 1024, 'x');
    const Node::Ptr root = parseText("<database fmtver=\"1.0\"><game title=\"" + title + "\"/></database>");
    ASSERT_TRUE(root);
    // A 20 MiB attribute value comes through whole.
    EXPECT_EQ(root->children()[0]->title.size(), title.size());
}

TEST(HostileFilesTest, InvalidUtf8IsShownReplacedAndWrittenBackUnchanged)
{
    TempDir dir;
    const std::string invalidTitle = "Bad \xFF\xFE and \xE3\x81 cut";
    const std::string text = testing_support::codeFileOf("x\n  1\n    y [z] = 1\n");
    std::string hostile = text;
    // Nine is the length of title="x".
    hostile.replace(hostile.find("title=\"x\""), 9, "title=\"" + invalidTitle + "\"");
    writeBytes(dir / "codes-fc.xml", hostile);

    const Node::Ptr root = model::readCodeFile(dir / "codes-fc.xml");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->children()[0]->title, invalidTitle);
    // The bytes are kept as they are and shown with one U+FFFD each for 0xFF, for 0xFE and for the
    // cut-off two-byte sequence.
    EXPECT_EQ(model::toUtf16(root->children()[0]->title), u"Bad \uFFFD\uFFFD and \uFFFD cut");
    model::writeCodeFile(dir / "again.xml", *root);
    // Writing gives back the exact bytes that were read.
    EXPECT_EQ(readBytes(dir / "again.xml"), hostile);
}

TEST(HostileFilesTest, CharacterReferencesOutsideUnicode)
{
    const Node::Ptr surrogate = parseText("<database fmtver=\"1.0\"><game title=\"&#xD800;\"/></database>");
    ASSERT_TRUE(surrogate);
    // A lone surrogate is stored as its three UTF-8-style bytes and shown as one replacement
    // character.
    EXPECT_EQ(surrogate->children()[0]->title, "\xED\xA0\x80");
    EXPECT_EQ(model::toUtf16(surrogate->children()[0]->title), u"\uFFFD");

    // 0x110000 and 1114112 are the same value, the first past U+10FFFF; the ten-digit one checks
    // that a value beyond 32 bits does not wrap back into range.
    for (const char* reference : {"&#x110000;", "&#1114112;", "&#xFFFFFFFFFF;"}) {
        if (const auto error = testing_support::thrown<model::parse_error>([&] {
                parseText(std::string("<database fmtver=\"1.0\"><game title=\"") + reference + "\"/></database>");
            })) {
            EXPECT_STREQ(error->what(), "数値文字参照が正しくありません") << reference;
        } else {
            ADD_FAILURE() << reference;
        }
    }
}

TEST(HostileFilesTest, NulBytesEndTheDocumentAndSurviveAsReferences)
{
    // The explicit length keeps the bytes after the NUL; the parser stops at the NUL inside an
    // open attribute value and fails.
    EXPECT_THROW(parseText(std::string("<database fmtver=\"1.0\"><game title=\"a\0b\"/></database>", 50)),
                 model::parse_error);
    // 32 bytes: the closed root, a NUL, then <game/>, which is not read.
    const Node::Ptr truncated = parseText(std::string("<database fmtver=\"1.0\"/>\0<game/>", 32));
    ASSERT_TRUE(truncated);
    EXPECT_TRUE(truncated->children().empty());

    const Node::Ptr root = parseText("<database fmtver=\"1.0\"><game title=\"a&#0;b\"><version CRC=\"1\">"
                                     "<cheat>&#32;&#0;lead</cheat></version></game></database>");
    ASSERT_TRUE(root);
    const std::string title = root->children()[0]->title;
    EXPECT_EQ(title, std::string("a\0b", 3));
    // The writer emits the NUL as &#0; and the leading space as &#32;, so reading written.data()
    // loses nothing and gives an equal tree.
    std::string written = model::codeFileText(*root);
    EXPECT_NE(written.find("title=\"a&#0;b\""), std::string::npos);
    EXPECT_NE(written.find(">&#32;&#0;lead</cheat>"), std::string::npos);
    const Node::Ptr again = model::parseCodeText(written.data());
    ASSERT_TRUE(again);
    EXPECT_TRUE(*again == *root);
}

TEST(HostileFilesTest, DevicesAreNotRead)
{
    for (const char* device : {"/dev/zero", "/dev/null", "/dev/urandom"}) {
        // Each device path fails with a stream_error and one fixed message instead of being read.
        if (const auto error = testing_support::thrown<model::stream_error>([&] { model::readCodeFile(device); })) {
            EXPECT_STREQ(error->what(), "ファイルを開けません。（通常のファイルではありません）") << device;
        } else {
            ADD_FAILURE() << device;
        }
    }
}
