/*
 * Runs the merge, merge-folder, add-db and dups commands through runCli on files in a temporary
 * folder, then checks exit status, standard output, standard error and the bytes left on disk.
 * Code files are built by codeFileOf from outlines: a game title, its version CRCs indented two
 * spaces, and under a version its cheats as "name [hacker] = code", indented four. Most tests pair
 * a successful run with failing ones and check that every failure leaves the target byte for byte
 * as it was. The merge-folder tests need all seven console files in a folder, which
 * writeCheatsFolder provides.
 */
#include "CliRunner.h"
#include "TestFiles.h"

#include "CodeFileWriter.h"
#include "Hardware.h"
#include "TreeText.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sys/stat.h>
#include <thread>

namespace fs = boost::filesystem;
using testing_support::codeFileOf;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::treeFromOutline;
using testing_support::writeBytes;

namespace {

std::string fullVersion()
{
    // An outline of one version sized to model::MaxCheatsPerVersion; FailuresWriteNothing relies
    // on it leaving no room for the cheat that adds.xml brings.
    return testing_support::versionOutline(model::MaxCheatsPerVersion);
}

// A cheats folder with the seven files, `outlines` giving some of them content.
void writeCheatsFolder(const fs::path& folder, const std::map<int, std::string>& outlines)
{
    fs::create_directories(folder);
    // Consoles not named in `outlines` still get a file holding an empty code file. This keeps the
    // folder complete, since merge-folder refuses a folder that lacks any of the seven.
    for (int console = 0; console < model::HardwareCount; ++console) {
        const auto found = outlines.find(console);
        // The console index picks the file name, so in the folder tests 0 is codes-fc.xml, 4 is
        // codes-gba.xml and 6 is codes-mk3.xml, as their checks on those names show.
        writeBytes(folder / model::HardwareCodeFileNames[console],
                   codeFileOf(found == outlines.end() ? "" : found->second));
    }
}

} // namespace

// A source named for another console would bring codes that are wrong in the target: it
// is refused, and nothing is written, unless --any-console says otherwise.
TEST(MergeCommandTest, ASourceOfAnotherConsoleIsRefused)
{
    TempDir dir;
    const std::string target = (dir / "codes-fc.xml").string();
    // The console of each side comes from its file name, fc for the target and gba for the source,
    // as the error message shows.
    const std::string source = (dir / "codes-gba.xml").string();
    writeBytes(target, codeFileOf("Race\n  1\n"));
    writeBytes(source, codeFileOf("Fly\n  2\n"));
    const std::string before = readBytes(target);

    const CliResult refused = runCli({"merge", target, source});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              source + ": error: このファイルは gba のコードファイルで、" + target
                  + " は fc のものです。別のゲーム機のコードをまとめるには --any-console を付けてください。\n");
    EXPECT_EQ(readBytes(target), before);

    const CliResult taken = runCli({"merge", target, source, "--any-console"});
    EXPECT_EQ(taken.status, 0) << taken.err;
    // With --any-console the source's game is appended after the target's.
    EXPECT_EQ(readBytes(target), codeFileOf("Race\n  1\nFly\n  2\n"));
}

TEST(MergeCommandTest, MergesSourcesInOrderAndWritesTheTarget)
{
    TempDir dir;
    const std::string target = (dir / "codes-fc.xml").string();
    const std::string first = (dir / "first.xml").string();
    const std::string second = (dir / "second.xml").string();
    // Cheats match on name and hacker. Speed [Ann] exists in the target with another code, so it
    // is updated; Jump [Bob] is new, so it is added.
    writeBytes(target, codeFileOf("Race\n  1A2B3C4D\n    Speed [Ann] = 1234:56\n"));
    writeBytes(first, codeFileOf("Race\n  1A2B3C4D\n    Speed [Ann] = 1234:57\n    Jump [Bob] = 1234:58\n"));
    writeBytes(second, codeFileOf("Fly\n  22222222\n"));

    const CliResult result = runCli({"merge", target, first, second, "--log"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Each log line gives the path /game/CRC:version/cheat and what happened. The tally counts
    // Jump and Fly as added and Speed as updated.
    EXPECT_EQ(result.out, "/Race/CRC:1A2B3C4D/Speed [Ann] Updated.\n"
                          "/Race/CRC:1A2B3C4D/Jump [Bob] Added.\n"
                          "/Fly Added.\n"
                          "追加 2、更新 1\n");
    EXPECT_EQ(readBytes(target),
              codeFileOf("Race\n  1A2B3C4D\n    Speed [Ann] = 1234:57\n    Jump [Bob] = 1234:58\nFly\n  22222222\n"));

    // Merging `first` again finds both of its cheats already present. With -o the result goes to
    // out.xml, which then matches the target.
    const CliResult again = runCli({"merge", target, first, "-o", (dir / "out.xml").string()});
    EXPECT_EQ(again.out, "同じものがすでにある 2\n追加 0、更新 0\n");
    EXPECT_EQ(readBytes(dir / "out.xml"), readBytes(target));
}

// A merge that brings nothing new says so and leaves the file alone, inode and time.
TEST(MergeCommandTest, AMergeThatChangesNothingWritesNothing)
{
    TempDir dir;
    const std::string target = (dir / "codes-fc.xml").string();
    const std::string source = (dir / "copy.xml").string();
    writeBytes(target, codeFileOf("Race\n  1A2B3C4D\n    Speed [Ann] = 1234:56\n    Jump [Bob] = 1234:58\n"));
    writeBytes(source, codeFileOf("Race\n  1A2B3C4D\n    Jump [Bob] = 1234:58\n"));
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    // The pause makes any rewrite get a later modification time than `before`, so an equal time
    // below shows that nothing was written.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // --porcelain switches the messages to English.
    const CliResult result = runCli({"merge", target, source, "--porcelain"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "1 already there\nnothing changed, nothing written\n0 added, 0 updated\n");
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // An unchanged inode shows the file was not replaced by a new one renamed over it.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST(MergeCommandTest, FailuresWriteNothing)
{
    TempDir dir;
    const std::string target = (dir / "codes-fc.xml").string();
    const std::string original = codeFileOf(fullVersion());
    writeBytes(target, original);
    writeBytes(dir / "adds.xml", codeFileOf("H\n  2\nG\n  1\n    new [x]\n"));
    writeBytes(dir / "broken.xml", "<database fmtver=\"1.0\"><game>");
    writeBytes(dir / "fine.xml", codeFileOf("H\n  2\n"));

    CliResult result = runCli({"merge", target, (dir / "adds.xml").string()});
    EXPECT_EQ(result.status, 1);
    // The overflow is reported against the source that caused it, with nothing on standard output.
    EXPECT_EQ(result.err, (dir / "adds.xml").string() + ": error: コードの登録最大数を越えています。\n");
    EXPECT_EQ(result.out, "");

    result = runCli({"merge", target, (dir / "fine.xml").string(), (dir / "broken.xml").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find((dir / "broken.xml").string() + ":1: error: "), std::string::npos);

    result = runCli({"merge", target, (dir / "missing.xml").string()});
    EXPECT_EQ(result.status, 1);
    // None of the three failed runs touched the target, so the changes fine.xml would bring were
    // not written either.
    EXPECT_EQ(readBytes(target), original);
    // A merge given only a target exits with 2, which the tests keep apart from the 1 of a failed
    // read.
    EXPECT_EQ(runCli({"merge", target}).status, 2);
}

TEST(MergeFolderCommandTest, MergesSevenFilesFromEitherFolderLevel)
{
    TempDir dir;
    // The target folder is given one level above cheats/ and the source as the cheats folder
    // itself. Both forms are accepted.
    writeCheatsFolder(dir / "mine" / "cheats", {{0, "Race\n  1\n"}, {4, "Quest\n  2\n    Old [x] = 1\n"}});
    writeCheatsFolder(dir / "theirs" / "cheats", {{4, "Quest\n  2\n    Old [x] = 2\n"}, {6, "Sonic\n  3\n"}});
    const std::string untouched = readBytes(dir / "mine" / "cheats" / "codes-fc.xml");
    const auto fcTime = fs::last_write_time(dir / "mine" / "cheats" / "codes-fc.xml");

    const CliResult result =
        runCli({"merge-folder", (dir / "mine").string(), (dir / "theirs" / "cheats").string(), "--log"});
    EXPECT_EQ(result.status, 0) << result.err;
    // gba's Old [x] changes code from 1 to 2 (updated), and mk3 gains Sonic (added). fc gets
    // nothing from theirs.
    EXPECT_EQ(result.out, "/Quest/CRC:2/Old [x] Updated.\n/Sonic Added.\n追加 1、更新 1\n");
    EXPECT_EQ(readBytes(dir / "mine" / "cheats" / "codes-gba.xml"), codeFileOf("Quest\n  2\n    Old [x] = 2\n"));
    EXPECT_EQ(readBytes(dir / "mine" / "cheats" / "codes-mk3.xml"), codeFileOf("Sonic\n  3\n"));
    EXPECT_EQ(readBytes(dir / "mine" / "cheats" / "codes-fc.xml"), untouched);
    // The unchanged fc file keeps its modification time as well as its bytes, so only files that
    // change are written.
    EXPECT_EQ(fs::last_write_time(dir / "mine" / "cheats" / "codes-fc.xml"), fcTime);
}

TEST(MergeFolderCommandTest, AMissingOrBadSourceChangesNothing)
{
    TempDir dir;
    writeCheatsFolder(dir / "mine", {{0, "Race\n  1\n"}});
    // The source folder then loses codes-gb.xml and codes-fc.xml, and the target loses
    // codes-md.xml by moving it out.
    writeCheatsFolder(dir / "theirs", {{0, "Race\n  1\n    New [x]\n"}, {1, "Other\n  9\n"}});
    fs::remove(dir / "theirs" / "codes-gb.xml");
    fs::remove(dir / "theirs" / "codes-fc.xml");
    fs::rename(dir / "mine" / "codes-md.xml", dir / "md.xml");
    const std::string before = readBytes(dir / "mine" / "codes-fc.xml");

    // Every missing file of either folder is named, with what the command needs.
    CliResult result = runCli({"merge-folder", (dir / "mine").string(), (dir / "theirs").string()});
    EXPECT_EQ(result.status, 1);
    const std::string needed = " がありません。まとめる 2 つのフォルダには 7 つのコードファイルがすべて必要です\n";
    // Both folders are reported, target first, each listing every missing file name on one line.
    EXPECT_EQ(result.err, (dir / "mine").string() + ": error: codes-md.xml" + needed + (dir / "theirs").string()
                              + ": error: codes-fc.xml codes-gb.xml" + needed);
    EXPECT_EQ(readBytes(dir / "mine" / "codes-fc.xml"), before);
    // The untouched sfc file is still the empty code file writeCheatsFolder wrote.
    EXPECT_EQ(readBytes(dir / "mine" / "codes-sfc.xml"), codeFileOf(""));
    fs::rename(dir / "md.xml", dir / "mine" / "codes-md.xml");
    writeBytes(dir / "theirs" / "codes-fc.xml", codeFileOf("Race\n  1\n    New [x]\n"));

    // With every file present again, an fmtver of 9 in one source file fails the run. So fc's New
    // [x] is not merged either, as the unchanged fc file shows.
    writeBytes(dir / "theirs" / "codes-gb.xml", "<database fmtver=\"9\"/>");
    result = runCli({"merge-folder", (dir / "mine").string(), (dir / "theirs").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              (dir / "theirs" / "codes-gb.xml").string() + ": error: バージョンが一致しません。 [database]\n");
    EXPECT_EQ(readBytes(dir / "mine" / "codes-fc.xml"), before);
}

TEST(AddDbCommandTest, AddsTheConsolesMissingVersions)
{
    TempDir dir;
    const std::string target = (dir / "codes-sfc.xml").string();
    const std::string database = (dir / "game_database.xml").string();
    writeBytes(target, codeFileOf("Race\n  1\n"));
    // A game database with CR LF line ends, one element per game version, keyed by system, title
    // and CRC.
    writeBytes(database, "<database>\r\n"
                         "<game system=\"SFC\" title=\"Race\" CRC=\"2\"/>\r\n"
                         "<game system=\"SFC\" title=\"Race\" CRC=\"1\"/>\r\n"
                         "<game system=\"FC\" title=\"Race\" CRC=\"3\"/>\r\n"
                         "<game system=\"SFC\" title=\"New\" CRC=\"4\"/>\r\n"
                         "</database>\r\n");

    // The console is taken from the target's name, sfc. That adds CRC 2 to Race, after its
    // existing 1, and a new game New with CRC 4. The FC entry is skipped, giving 2 versions.
    CliResult result = runCli({"add-db", target, database, "-o", (dir / "out.xml").string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "追加したバージョン 2\n");
    EXPECT_EQ(readBytes(dir / "out.xml"), codeFileOf("Race\n  1\n  2\nNew\n  4\n"));

    // With --console fc, only the FC entry applies, adding version 3 to Race. Without -o it is
    // written to the target, which still holds only version 1 because the first run went to
    // out.xml.
    result = runCli({"add-db", target, database, "--console", "fc"});
    EXPECT_EQ(result.out, "追加したバージョン 1\n");
    EXPECT_EQ(readBytes(target), codeFileOf("Race\n  1\n  3\n"));

    // Every FC version is now present, so a repeat adds none.
    result = runCli({"add-db", target, database, "--console", "fc"});
    EXPECT_EQ(result.out, "追加したバージョン 0\n");
}

TEST(AddDbCommandTest, ErrorsWriteNothing)
{
    TempDir dir;
    const std::string target = (dir / "codes-sfc.xml").string();
    writeBytes(target, codeFileOf("Race\n  1\n"));
    writeBytes(dir / "broken.xml", "<database>\n<game system=\"SFC\" CRC=2/>");
    writeBytes(dir / "nodb.xml", "<games/>");

    CliResult result = runCli({"add-db", target, (dir / "broken.xml").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, (dir / "broken.xml").string() + ":2: error: 引用符（' または \"）がありません\n");
    result = runCli({"add-db", target, (dir / "nodb.xml").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, (dir / "nodb.xml").string() + ": error: database要素がありません。 [database]\n");
    EXPECT_EQ(readBytes(target), codeFileOf("Race\n  1\n"));

    writeBytes(dir / "mine.xml", codeFileOf(""));
    // With a target named mine.xml the exit status is 2, not the 1 of the read errors above.
    EXPECT_EQ(runCli({"add-db", (dir / "mine.xml").string(), (dir / "nodb.xml").string()}).status, 2);
}

// Each group under its size, each member with its line; comments and CDATA that look like
// elements do not shift the lines.
TEST(DupsCommandTest, ListsDuplicatesByGroupWithTheirLines)
{
    TempDir dir;
    const std::string file = (dir / "codes-gb.xml").string();
    writeBytes(file, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<!-- <game title=\"not one\"> -->\n"
                     "<database fmtver=\"1.0\">\n"
                     "<game title=\"A\"><version CRC=\"1\" codeCount=\"3\" title=\"\">\n"
                     "<cheat format=\"Raw\" hacker=\"a\" name=\"x\">0123:45</cheat>\n"
                     "<cheat format=\"Raw\" hacker=\"a\" name=\"x\"><![CDATA[\n<cheat ]]></cheat>\n"
                     "<cheat format=\"Raw\" hacker=\"b\" name=\"x\">0123:45</cheat>\n"
                     "</version></game>\n"
                     "<game title=\"B\"><version CRC=\"1\" codeCount=\"0\" title=\"\"/></game>\n"
                     "<game title=\"A\"/>\n"
                     "</database>\n");
    CliResult result = runCli({"dups", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "2 件:\n" + file + ":4: /A\n" + file + ":11: /A\n" + "2 件:\n" + file + ":4: /A/CRC:1\n"
                              + file + ":10: /B/CRC:1\n" + "2 件:\n" + file + ":5: /A/CRC:1/x [a]\n" + file
                              + ":6: /A/CRC:1/x [a]\n");

    writeBytes(file, codeFileOf("A\n  1\n    x [a]\n"));
    result = runCli({"dups", file});
    // A file without duplicates exits 0 and prints nothing, while one with duplicates exits 1.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");

    // Each part of a path is cut, so a long title does not repeat in full on every line.
    const std::string title(100000, 'T');
    writeBytes(file, codeFileOf(title + "\n  1\n    x [a]\n    x [a]\n"));
    result = runCli({"dups", file, "--porcelain"});
    const std::string cut = ": /" + std::string(64, 'T') + "…/CRC:1/x [a]\n";
    EXPECT_EQ(result.out, "2 entries:\n" + file + ":5" + cut + file + ":6" + cut);
}
