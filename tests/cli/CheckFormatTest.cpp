/*
 * Runs quillet-cli in this process and checks the check and format commands, the usage errors and
 * the help and version texts. check prints counts for each file it reads and one error line for
 * each file it cannot read. format rewrites a file in the written layout, either in place or to
 * the file given with -o, and writes nothing on bad input. The status is 0 on success, 1 when a
 * file fails and 2 for a bad command line.
 */
#include "CliRunner.h"
#include "QuilletVersion.h"
#include "TestFiles.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// Two games, three versions and two cheats. The two cheats share name and author, and CRC 1A2B3C4D
// is in both games, so check counts 2 duplicates.
const std::string Sample = "<?xml version=\"1.0\"?>\n"
                           "<database fmtver=\"1.0\">\n"
                           "  <game title=\"Race\">\n"
                           "    <version CRC=\"1A2B3C4D\"><cheat name=\"Speed\" hacker=\"Ann\">1234:56</cheat>\n"
                           "      <cheat name=\"Speed\" hacker=\"Ann\">1234:57</cheat></version>\n"
                           "    <version CRC=\"0000FFFF\"/>\n"
                           "  </game>\n"
                           "  <game title=\"Jump\"><version CRC=\"1A2B3C4D\"/></game>\n"
                           "</database>\n";

// What format makes of Sample: an encoding in the declaration, CRLF line ends and tab indents,
// attributes in alphabetical order, codeCount and an empty title added to each version,
// format="Raw" added to each cheat, and empty versions self-closed.
const std::string Formatted = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<database fmtver=\"1.0\">\r\n"
                              "\t<game title=\"Race\">\r\n"
                              "\t\t<version CRC=\"1A2B3C4D\" codeCount=\"2\" title=\"\">\r\n"
                              "\t\t\t<cheat format=\"Raw\" hacker=\"Ann\" name=\"Speed\">1234:56</cheat>\r\n"
                              "\t\t\t<cheat format=\"Raw\" hacker=\"Ann\" name=\"Speed\">1234:57</cheat>\r\n"
                              "\t\t</version>\r\n"
                              "\t\t<version CRC=\"0000FFFF\" codeCount=\"0\" title=\"\"/>\r\n"
                              "\t</game>\r\n"
                              "\t<game title=\"Jump\">\r\n"
                              "\t\t<version CRC=\"1A2B3C4D\" codeCount=\"0\" title=\"\"/>\r\n"
                              "\t</game>\r\n"
                              "</database>\r\n";

} // namespace

TEST(CheckCommandTest, CountsEachReadableFileAndReportsTheOthers)
{
    TempDir dir;
    const std::string good = (dir / "codes-fc.xml").string();
    const std::string broken = (dir / "broken.xml").string();
    const std::string wrongVersion = (dir / "v2.xml").string();
    const std::string empty = (dir / "empty.xml").string();
    const std::string badFormat = (dir / "format.xml").string();
    writeBytes(good, Sample);
    writeBytes(broken, "<database fmtver=\"1.0\">\n<game title=\"x\">\n<version CRC=1/>");
    // A fmtver other than 1.0 is refused as a version mismatch.
    writeBytes(wrongVersion, "<database fmtver=\"2.0\"/>");
    writeBytes(empty, "");
    // The error names an unsupported cheat format together with the path of its version,
    // [/G/CRC:1].
    writeBytes(badFormat, "<database fmtver=\"1.0\"><game title=\"G\"><version CRC=\"1\">"
                          "<cheat format=\"Codebreaker\"/></version></game></database>");
    // This file is never written, so it cannot be opened.
    const std::string missing = (dir / "missing.xml").string();

    // The folder at the end is also given as a file, and opening it fails.
    const CliResult result =
        runCli({"check", good, broken, wrongVersion, empty, badFormat, missing, dir.path().string()});
    // One failed file makes the status 1, even though the good file was read and counted.
    EXPECT_EQ(result.status, 1);
    // One cheat pair and the CRC shared by two games.
    EXPECT_EQ(result.out, good + ": ゲーム 2、バージョン 3、チート 2、重複 2\n");
    // Errors go to stderr in argument order; stdout has only the counts of the good file.
    EXPECT_EQ(result.err, broken + ":3: error: 引用符（' または \"）がありません\n" + wrongVersion
                              + ": error: バージョンが一致しません。 [database]\n" + empty
                              + ": error: database要素がありません。\n" + badFormat
                              + ": error: Codebreakerは非対応のフォーマット形式です。 [/G/CRC:1]\n" + missing
                              + ": error: ファイルを開けません。（ファイルまたはフォルダがありません）\n"
                              + dir.path().string() + ": error: ファイルを開けません。（フォルダです）\n");

    // With only the good file, nothing fails and the status is 0.
    EXPECT_EQ(runCli({"check", good}).status, 0);
}

TEST(CheckCommandTest, ReportsTheCheatLimit)
{
    TempDir dir;
    // The version holds one cheat more than MaxCheatsPerVersion, so it just passes the limit.
    writeBytes(dir / "full.xml", "<database fmtver=\"1.0\">"
                                     + testing_support::versionXml(model::MaxCheatsPerVersion + 1) + "</database>");
    const CliResult result = runCli({"check", (dir / "full.xml").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, (dir / "full.xml").string() + ": error: コードの登録最大数を越えています。\n");
}

TEST(FormatCommandTest, RewritesInPlaceOrToAnotherFile)
{
    TempDir dir;
    const std::string file = (dir / "codes-fc.xml").string();
    writeBytes(file, Sample);

    // With -o, the output goes to the other file and the source stays untouched.
    CliResult result = runCli({"format", file, "-o", (dir / "out.xml").string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(dir / "out.xml"), Formatted);
    EXPECT_EQ(readBytes(file), Sample);

    // Without -o, the source itself is rewritten and nothing is printed.
    result = runCli({"format", file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readBytes(file), Formatted);
}

TEST(FormatCommandTest, BadInputWritesNothing)
{
    TempDir dir;
    writeBytes(dir / "empty.xml", "");
    writeBytes(dir / "broken.xml", "<database fmtver=\"1.0\"><game>");
    writeBytes(dir / "good.xml", Sample);
    // Each bad input exits with 1, prints an error and creates no out.xml; missing.xml is never
    // written.
    for (const char* name : {"empty.xml", "broken.xml", "missing.xml"}) {
        const CliResult result = runCli({"format", (dir / name).string(), "-o", (dir / "out.xml").string()});
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_NE(result.err.find(": error: "), std::string::npos) << name;
        EXPECT_FALSE(boost::filesystem::exists(dir / "out.xml")) << name;
    }
    // The empty input is left as it was.
    EXPECT_EQ(readBytes(dir / "empty.xml"), "");

    // The output's folder does not exist, so the write fails.
    const CliResult unwritable =
        runCli({"format", (dir / "good.xml").string(), "-o", (dir / "no" / "out.xml").string()});
    EXPECT_EQ(unwritable.status, 1);
    // The message names the folder that is missing, not only the file.
    EXPECT_EQ(unwritable.err, (dir / "no" / "out.xml").string() + ": error: ファイルを開けません。（フォルダ "
                                  + (dir / "no").string() + " がありません）\n");
}

TEST(CliTest, UsageErrorsExitWithTwo)
{
    // Each call is a usage error: no arguments, an unknown command, a command without files, two
    // files for format, -o without a value, and an unknown option.
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"frobnicate"},
        {"check"},
        {"format"},
        {"format", "a.xml", "b.xml"},
        {"format", "a.xml", "-o"},
        {"format", "a.xml", "--bogus"},
    };
    for (const auto& call : calls) {
        const CliResult result = runCli(call);
        // call[0] tells which case failed; the empty call has no first word to show.
        EXPECT_EQ(result.status, 2) << (call.empty() ? "(nothing)" : call[0]);
        EXPECT_FALSE(result.err.empty());
        EXPECT_EQ(result.out, "");
    }
    // --help and --version print to stdout and exit with 0.
    const CliResult help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("check FILE..."), std::string::npos);
    EXPECT_NE(help.out.find("format FILE [-o OUT]"), std::string::npos);
    const CliResult version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quillet-cli 1.0.0\n");
}

// Each command's --help prints its usage and every option it takes, with exit 0.
TEST(CheckFormatTest, EachCommandExplainsItself)
{
    // import-cht's help goes to stdout only.
    const CliResult importHelp = runCli({"import-cht", "--help"});
    EXPECT_EQ(importHelp.status, 0);
    EXPECT_EQ(importHelp.err, "");
    // rfind at position 0 returns 0 only when the text starts with the usage line.
    EXPECT_EQ(importHelp.out.rfind("使い方: quillet-cli import-cht TARGET CHT... --dat DAT...", 0), 0u);
    // Each option must start a line with a two-space indent.
    for (const char* option : {"-o OUT", "--force", "--log", "--console KEY", "--author NAME", "--dat DAT...",
                               "--wait SECONDS", "--porcelain"})
        EXPECT_NE(importHelp.out.find(std::string("\n  ") + option), std::string::npos) << option;

    // -h after a file still gives the help and does not check a.xml.
    const CliResult checkHelp = runCli({"check", "a.xml", "-h"});
    EXPECT_EQ(checkHelp.status, 0);
    EXPECT_EQ(checkHelp.out, "使い方: quillet-cli check FILE... [--wait SECONDS] [--porcelain]\n\n"
                             "コードファイルを読み、ゲーム、バージョン、チートと重複の数を数える\n\nオプション:\n"
                             "  --porcelain     数と要約をスクリプト向けの決まった英語で書く\n"
                             "  --wait SECONDS  他のプログラムが使っているファイルを待つ秒数（既定は 30）\n");
}
