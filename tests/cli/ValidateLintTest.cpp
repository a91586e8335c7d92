/*
 * Runs the command-line tool through runCli and checks its exit status, standard output and
 * standard error for the validate and lint commands. validate reads codes from standard input or a
 * file. It prints either the format the codes read as or the messages for bad input. lint reads
 * code database files and reports at most one finding per cheat, at the line where that cheat
 * starts, then ends with a count summary. Each test writes its files into its own TempDir.
 * Expected texts are Japanese unless an EnglishTexts object is alive or --porcelain fixes the
 * summary in English.
 */
#include "CliRunner.h"
#include "EnglishTexts.h"
#include "TestFiles.h"
#include "TreeText.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace fs = boost::filesystem;
using testing_support::TempDir;
using testing_support::writeBytes;

TEST(ValidateCommandTest, PrintsTheFormatOrTheMessages)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        std::string out;
    };
    // Status 0 prints the single format name. Status 1 prints every message, one per line, on
    // standard output: the fifth case has both an unreadable line and two code types. Input of
    // only blank or whitespace lines counts as no code at all. Console keys are accepted in any
    // case ("GBA", "Mk3"), and "-" names standard input explicitly.
    const Case cases[] = {
        {{"validate", "fc"}, "1234:56\r\n1234:57\r\n", 0, "Raw\n"},
        {{"validate", "GBA", "-"}, "02000000:000000FF\n", 0, "PAR\n"},
        {{"validate", "md"}, "DFFFFF:0000", 0, "Game Genie\n"},
        {{"validate", "Mk3"}, "C00000:01\n", 0, "Action Replay/GameShark\n"},
        {{"validate", "fc"},
         "1234:56\r\n12345678\r\nxyz\r\n",
         1,
         "'xyz' コードが間違っています。\n複数のコードタイプが混在しています。\n"},
        {{"validate", "sfc"}, "\r\n  \r\n", 1, "コードが入力されていません。\n"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli(c.arguments, c.input);
        EXPECT_EQ(result.status, c.status) << c.input;
        EXPECT_EQ(result.out, c.out) << c.input;
        // Standard error stays empty even at status 1, because invalid codes are a result of
        // validation, not a failure of the command.
        EXPECT_EQ(result.err, "");
    }
}

TEST(ValidateCommandTest, ReadsAFileAndRejectsUnknownConsoles)
{
    TempDir dir;
    // CRLF line ends in a file are read the same way as in standard input.
    writeBytes(dir / "code.txt", "0123ABCD\r\n");
    CliResult result = runCli({"validate", "gb", (dir / "code.txt").string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "GameShark\n");

    // A missing file goes to standard error, prefixed with its path, and gives status 1 rather
    // than the usage status 2.
    result = runCli({"validate", "gb", (dir / "missing.txt").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, (dir / "missing.txt").string()
                              + ": error: ファイルを開けません。（ファイルまたはフォルダがありません）\n");

    // An unknown console key is a usage error with status 2, and its message lists every accepted
    // key in this order.
    result = runCli({"validate", "snes"}, "1234:56");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("fc, sfc, pce, md, gba, gb, mk3"), std::string::npos);
}

TEST(LintCommandTest, ReportsInvalidCodesAndWrongLabels)
{
    TempDir dir;
    const std::string file = (dir / "codes-gba.xml").string();
    writeBytes(file, "<database fmtver=\"1.0\"><game title=\"Race\"><version CRC=\"1A2B3C4D\">\n"
                     "<cheat format=\"AR12\" hacker=\"Ann\" name=\"Good\">02000000:000000FE,02000001:00000001</cheat>\n"
                     "<cheat format=\"AR12\" hacker=\"Bob\" name=\"Labelled wrong\">12345678:1234</cheat>\n"
                     "<cheat format=\"CB\" hacker=\"Cy\" name=\"Broken\">1234:56,zz,12345678:1234</cheat>\n"
                     "<cheat format=\"AR12\" hacker=\"Di\" name=\"Mixed\">02000000:000000FE,12345678:1234</cheat>\n"
                     "<cheat name=\"Empty\"/>\n"
                     "</version></game></database>\n");
    // Each finding ends with the cheat's path in brackets: game title, version as CRC:value, then
    // the cheat name with its hacker in square brackets, left empty when the cheat has none.
    const std::string at = " [/Race/CRC:1A2B3C4D/";
    const CliResult result = runCli({"lint", file});
    // Status 1 comes from the errors. A warning alone leaves status 0, as
    // ConsoleFromOptionOrFileName shows.
    EXPECT_EQ(result.status, 1);
    // Each finding at the line where its cheat starts.
    EXPECT_EQ(result.out, file + ":3: warning: 保存されているフォーマットは「AR12」ですが、コードは「CB」として読めます"
                              + at + "Labelled wrong [Bob]]\n" + file
                              + ":4: error: '1234:56' コードが間違っています。（ほか 1 件）" + at + "Broken [Cy]]\n"
                              + file + ":5: error: 複数のコードタイプが混在しています。" + at + "Mixed [Di]]\n" + file
                              + ":6: error: コードが入力されていません。" + at + "Empty []]\n"
                              + "エラー 3、警告 1（チートかファイルごとに 1 件）\n");
    EXPECT_EQ(result.err, "");
}

// A file the fast reader takes is linted as it is read; one it leaves to the tree reader
// (a comment, CDATA) gives the same lines, and the cheat limit is the tree reader's error.
TEST(LintCommandTest, EveryShapeOfFileGivesTheSameFindings)
{
    TempDir dir;
    const std::string cheats = "<cheat format=\"AR12\" hacker=\"Bob\" name=\"Wrong\">12345678:1234</cheat>\n"
                               "<cheat hacker=\"Cy\" name=\"Broken &amp; more\">zz</cheat>\n";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"common", "<database fmtver=\"1.0\">\n<game title=\"A &lt;B&gt;\">\n<version CRC=\"1\" title=\"J\">\n" + cheats
                       + "</version></game></database>\n"},
        {"comment", "<database fmtver=\"1.0\">\n<game title=\"A &lt;B&gt;\">\n<version CRC=\"1\" title=\"J\">\n"
                        + cheats + "</version><!-- a note --></game></database>\n"},
    };
    for (const Case& c : cases) {
        const std::string file = (dir / (std::string(c.name) + "-gba.xml")).string();
        writeBytes(file, c.text);
        const CliResult result = runCli({"lint", file, "--porcelain"});
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.out,
                  file
                      + ":4: warning: 保存されているフォーマットは「AR12」ですが、コードは「CB」として読めます"
                        " [/A <B>/CRC:1 J/Wrong [Bob]]\n"
                      + file + ":5: error: 'zz' コードが間違っています。 [/A <B>/CRC:1 J/Broken & more [Cy]]\n"
                      + "1 error, 1 warning (one per cheat or file)\n")
            << c.name;
    }
    const std::string full = (dir / "full-gba.xml").string();
    // A version one cheat over the limit is a file-level error. It goes to standard error without
    // a line number, no cheat is reported, and the summary still counts it as one error.
    writeBytes(full, "<database fmtver=\"1.0\">" + testing_support::versionXml(model::MaxCheatsPerVersion + 1)
                         + "</database>");
    const CliResult result = runCli({"lint", full, "--porcelain"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, full + ": error: コードの登録最大数を越えています。\n");
    EXPECT_EQ(result.out, "1 error, 0 warnings (one per cheat or file)\n");
}

// A file larger than the window the reader moves through, which is read in three parts
// side by side: the lines stay right after each move and past each split, as the tree
// reader finds them.
TEST(LintCommandTest, LinesStayRightPastTheReadersWindow)
{
    TempDir dir;
    std::string text = "<database fmtver=\"1.0\">\n";
    for (int game = 0; game < 1500; ++game) {
        text += "<game title=\"G" + std::to_string(game) + "\">\n<version CRC=\"" + std::to_string(game) + "\">\n";
        for (int cheat = 0; cheat < 100; ++cheat)
            text += "<cheat format=\"AR12\" hacker=\"a\" name=\"c" + std::to_string(cheat) + "\">"
                    + (cheat == 50 && game % 100 == 99 ? "zz" : "02000000:000000FE,02000001:00000001") + "</cheat>\n";
        text += "</version>\n</game>\n";
    }
    ASSERT_GT(text.size(), 12u << 20); // three parts of about 4 MiB
    fs::create_directories(dir / "tree");
    writeBytes(dir / "codes-gba.xml", text + "</database>\n");
    // The copy with a trailing comment is read by the tree reader. It sits in its own folder so
    // both files keep the same name, and "/tree/" is cut from its output before the two outputs
    // are compared.
    writeBytes(dir / "tree" / "codes-gba.xml", text + "<!-- read as a tree -->\n</database>\n");

    const CliResult streamed = runCli({"lint", (dir / "codes-gba.xml").string()});
    const CliResult tree = runCli({"lint", (dir / "tree" / "codes-gba.xml").string()});
    EXPECT_EQ(streamed.out.substr(0, streamed.out.find(": ")), (dir / "codes-gba.xml").string() + ":10350");
    std::string treeOut = tree.out;
    boost::algorithm::replace_all(treeOut, "/tree/", "/");
    EXPECT_EQ(streamed.out, treeOut);
    // The 15 findings plus the summary line.
    EXPECT_EQ(std::count(streamed.out.begin(), streamed.out.end(), '\n'), 16);
}

// Output stays in proportion to the input: a long title is cut in every path, and a cheat
// of many wrong lines is one line.
TEST(LintCommandTest, OutputOfHugeTitlesAndCodesStaysSmall)
{
    TempDir dir;
    const std::string file = (dir / "codes-fc.xml").string();
    std::string code;
    // There are 120 code lines of 500 characters each. Only the first is quoted, cut to 64
    // characters and an ellipsis, and the other 119 are only counted.
    for (int line = 0; line < 120; ++line)
        code += (line ? "," : "") + std::string(500, 'Z');
    const std::string title(100000, 'T');
    writeBytes(file, "<database fmtver=\"1.0\"><game title=\"" + title
                         + "\"><version CRC=\"1\">"
                           "<cheat name=\"c\">"
                         + code + "</cheat><cheat name=\"d\">" + code
                         + "</cheat>"
                           "</version></game></database>");
    const CliResult result = runCli({"lint", file});
    EXPECT_EQ(result.status, 1);
    const std::string line = file + ":1: error: '" + std::string(64, 'Z')
                             + "…' コードが間違っています。（ほか 119 件） [/" + std::string(64, 'T') + "…/CRC:1/";
    EXPECT_EQ(result.out, line + "c []]\n" + line + "d []]\nエラー 2、警告 0（チートかファイルごとに 1 件）\n");
}

TEST(LintCommandTest, ConsoleFromOptionOrFileName)
{
    TempDir dir;
    const std::string text = "<database fmtver=\"1.0\"><game title=\"G\"><version CRC=\"1\">"
                             "<cheat format=\"PAR\" name=\"n\">12345678</cheat></version></game></database>";
    const std::string fc = (dir / "codes-fc.xml").string();
    const std::string unnamed = (dir / "mine.xml").string();
    // The same text is written under two names. The console fc comes from the name codes-fc.xml,
    // and on fc the stored format matches the code, so there is no finding.
    writeBytes(fc, text);
    writeBytes(unnamed, text);

    CliResult result = runCli({"lint", fc, "--porcelain"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "0 errors, 0 warnings (one per cheat or file)\n");

    {
        // English texts last only for this block's run, so the later expectations are Japanese
        // again.
        const testing_support::EnglishTexts english;
        // --console supplies the console that mine.xml cannot name. On gb the same code reads as
        // another format, which is only a warning, so the status stays 0.
        result = runCli({"lint", unnamed, "--console", "gb"});
    }
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, unnamed
                              + ":1: warning: stored format \"PAR\", code reads as \"GameShark\" [/G/CRC:1/n []]\n"
                                "0 errors, 1 warning (one per cheat or file)\n");

    // A console that cannot be told is a usage error, as in import-cht and add-db.
    result = runCli({"lint", fc, unnamed});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quillet-cli: " + unnamed
                              + " の名前からゲーム機がわかりません。--console で指定してください\n"
                                "使い方: quillet-cli lint FILE... [--console KEY] [--wait SECONDS] [--porcelain]\n");
    EXPECT_EQ(result.out, "");

    EXPECT_EQ(runCli({"lint", fc, "--console", "snes"}).status, 2);
}
