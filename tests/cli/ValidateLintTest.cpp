#include "CliRunner.h"
#include "EnglishTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(result.err, "");
    }
}

TEST(ValidateCommandTest, ReadsAFileAndRejectsUnknownConsoles)
{
    TempDir dir;
    writeBytes(dir / "code.txt", "0123ABCD\r\n");
    CliResult result = runCli({"validate", "gb", (dir / "code.txt").string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "GameShark\n");

    result = runCli({"validate", "gb", (dir / "missing.txt").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, (dir / "missing.txt").string()
                              + ": error: ファイルを開けません。（ファイルまたはフォルダがありません）\n");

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
    const std::string at = " [/Race/CRC:1A2B3C4D/";
    const CliResult result = runCli({"lint", file});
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

// Output stays in proportion to the input: a long title is cut in every path, and a cheat
// of many wrong lines is one line.
TEST(LintCommandTest, OutputOfHugeTitlesAndCodesStaysSmall)
{
    TempDir dir;
    const std::string file = (dir / "codes-fc.xml").string();
    std::string code;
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
    writeBytes(fc, text);
    writeBytes(unnamed, text);

    CliResult result = runCli({"lint", fc, "--porcelain"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "0 errors, 0 warnings (one per cheat or file)\n");

    {
        const testing_support::EnglishTexts english;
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
