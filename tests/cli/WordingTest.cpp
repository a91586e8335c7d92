// What quillet-cli prints for people follows the user's language; --porcelain gives
// scripts one fixed English form of the counts and summaries in every language.
#include "CliRunner.h"
#include "EnglishTexts.h"
#include "TestFiles.h"
#include "TextWrap.h"
#include "TreeText.h"

#include <gtest/gtest.h>

#include <sstream>

using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// Terminal columns of a line: kana and kanji take two.
std::size_t columnsOf(const std::string& line)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        // Only the UTF-8 lead byte is examined. It gives the byte length, and a lead of 0xE3 or
        // above counts two columns. That covers kana and kanji from U+3000 upward, while lead-0xE2
        // characters such as the ellipsis count one.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        columns += lead >= 0xE3 ? 2 : 1;
        at += length;
    }
    return columns;
}

std::size_t widestLine(const std::string& text)
{
    std::istringstream lines(text);
    std::size_t widest = 0;
    // getline drops the newline, so it never adds a column.
    for (std::string line; std::getline(lines, line);)
        widest = std::max(widest, columnsOf(line));
    return widest;
}

} // namespace

TEST(WordingTest, TextIsWrappedAtWordsOrBetweenJapaneseCharacters)
{
    struct Case {
        const char* text;
        std::size_t firstColumn;
        std::size_t indent;
        std::size_t width;
        const char* wrapped;
    };
    // firstColumn is where the first line already starts, indent prefixes each later line, and
    // width is the column limit. For "one two three" starting at 6, "one" ends at 9 and " two"
    // would reach 13, so the break comes after "one". A bracketed option such as [--wait SECONDS]
    // stays whole.
    const Case cases[] = {
        {"short", 0, 0, 10, "short"},
        {"one two three four", 0, 2, 10, "one two\n  three\n  four"},
        {"one two three", 6, 0, 10, "one\ntwo three"},
        {"unbreakablewords here", 0, 0, 10, "unbreakablewords\nhere"},
        {"a [--wait SECONDS] b", 0, 0, 12, "a\n[--wait SECONDS]\nb"},
        {"あいうえおかきくけこ", 0, 0, 10, "あいうえお\nかきくけこ"},
        // No line starts with a comma or ends with an opening bracket.
        {"あいうえ、かき", 0, 0, 8, "あいう\nえ、かき"},
        {"あいう「かき」", 0, 0, 8, "あいう\n「かき」"},
        {"check FILE を読む", 0, 2, 12, "check FILE\n  を読む"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::wrapText(c.text, c.firstColumn, c.indent, c.width), c.wrapped) << c.text;
}

// The help in either language, the tool's and each command's, fits in 80 columns.
TEST(WordingTest, HelpIsInTheUsersLanguageWithin80Columns)
{
    const CliResult japanese = runCli({"--help"});
    // rfind with position 0 returns 0 only when the output starts with the usage line.
    EXPECT_EQ(japanese.out.rfind("使い方: quillet-cli コマンド [引数]\n", 0), 0u);
    EXPECT_LE(widestLine(japanese.out), 80u);
    EXPECT_NE(japanese.out.find("--porcelain"), std::string::npos);
    // From here to the end of the test, every run uses English texts.
    const testing_support::EnglishTexts english;
    ASSERT_TRUE(english.loaded);
    const CliResult inEnglish = runCli({"--help"});
    EXPECT_EQ(inEnglish.out.rfind("usage: quillet-cli COMMAND [ARGUMENTS]\n", 0), 0u);
    EXPECT_LE(widestLine(inEnglish.out), 80u);
    for (const char* command : {"merge", "import-cht", "export-cht", "lint"}) {
        const CliResult help = runCli({command, "--help"});
        EXPECT_LE(widestLine(help.out), 80u) << command;
        EXPECT_NE(help.out.find("[--wait SECONDS]"), std::string::npos) << command;
        EXPECT_NE(help.out.find("[--porcelain]"), std::string::npos) << command;
    }
    // Option descriptions are aligned in a column after the option names.
    EXPECT_NE(runCli({"merge", "--help"}).out.find("--log           print each merged item"), std::string::npos);
    // A command run without its arguments reports on standard error and adds that command's usage
    // line.
    const CliResult usage = runCli({"check"});
    EXPECT_EQ(usage.err,
              "quillet-cli: missing argument\nusage: quillet-cli check FILE... [--wait SECONDS] [--porcelain]\n");
}

// The same counts in Japanese, in English, and as --porcelain under either.
TEST(WordingTest, CountsFollowTheLanguageUnlessPorcelain)
{
    TempDir dir;
    const std::string file = (dir / "codes-fc.xml").string();
    // The outline has two games, three versions and one cheat, so each count has a different
    // value.
    writeBytes(file, testing_support::codeFileOf("Race\n  1\n    Speed [] = 1234:56\nFly\n  2\n  3\n"));
    const std::string porcelain = file + ": 2 games, 3 versions, 1 cheat, 0 duplicates\n";
    EXPECT_EQ(runCli({"check", file}).out, file + ": ゲーム 2、バージョン 3、チート 1、重複 0\n");
    EXPECT_EQ(runCli({"check", file, "--porcelain"}).out, porcelain);
    const testing_support::EnglishTexts english;
    ASSERT_TRUE(english.loaded);
    // In English the plain counts are already the porcelain form.
    EXPECT_EQ(runCli({"check", file}).out, porcelain);
    EXPECT_EQ(runCli({"check", "--porcelain", file}).out, porcelain);
    // With no duplicates, dups prints nothing rather than a zero count.
    EXPECT_EQ(runCli({"dups", file, "--porcelain"}).out, "");
}
