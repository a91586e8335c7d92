// Importing RetroArch cheat files: finding each game's CRC in DAT games, building the
// tree, and (where the real collection is at hand) the whole collection.
#include "CodeText.h"
#include "DatCrcIndex.h"
#include "GenesisGameGenie.h"
#include "HexCode.h"
#include "RetroArchCode.h"
#include "RetroArchImport.h"
#include "TestFiles.h"
#include "TreeText.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>

namespace fs = boost::filesystem;
using model::DatCrcIndex;
using model::ImportSkip;
using model::RetroArchCheat;
using model::RetroArchImport;
using testing_support::outlineOf;
using testing_support::treeFromOutline;

namespace {

// Builds a cheat list from description/code pairs. Each cheat's first field is its position in the
// list, so the first pair gets 0 and the second 1, and its last field is always false.
std::vector<RetroArchCheat> cheats(std::initializer_list<std::pair<const char*, const char*>> descAndCode)
{
    std::vector<RetroArchCheat> list;
    // list.size() is read before the push, which makes it equal to the position the new cheat
    // takes.
    for (const auto& [desc, code] : descAndCode)
        list.push_back({static_cast<long>(list.size()), desc, code, false});
    return list;
}

// Joins the import's skipped cheats, one skippedCheatLine per line, in the order skipped() gives
// them. An import that skipped nothing yields "".
std::string skippedList(const RetroArchImport& import)
{
    std::string text;
    for (const model::SkippedCheat& cheat : import.skipped())
        text += model::skippedCheatLine(cheat) + "\n";
    return text;
}

// These follow the Console enum order of the conversion tests (FC 0, SFC 1, PCE 2, MD 3, GBA 4, GB
// 5, MK3 6). The real-collection tests below write the other consoles as bare numbers in that same
// order.
constexpr int SFC = 1;
constexpr int MD = 3;

} // namespace

namespace {

// A match as the tables below write it: the CRC, "several", or "" for none.
std::string shown(const model::DatMatch& match)
{
    // Any other kind passes crc through unchanged. The tables give lowercase "1a2b3c4d" to the
    // index and expect "1A2B3C4D", so a found CRC comes back in uppercase.
    return match.kind == model::DatMatch::Kind::Several ? "several" : match.crc;
}

} // namespace

// Lookups ignore case, trailing device tags such as "(Game Genie)" or "(Action Replay) (diff)",
// and punctuation ("_" against " - ", "," and "&"). A revision tag or a missing region makes the
// name miss.
TEST(DatCrcIndexTest, MatchesExactlyThenByKey)
{
    // "Twice" is listed with two CRCs and "Gamma" with two language tags. These set up the "first
    // entry" and "several" outcomes below.
    const DatCrcIndex index({{"Alpha (USA)", "1a2b3c4d"},
                             {"Beta - The Quest (Europe) (En,Fr,De)", "22222222"},
                             {"Gamma (Japan) (En)", "33333333"},
                             {"Gamma (Japan) (Ja)", "44444444"},
                             {"Delta & Co (USA) (Rev 1)", "55555555"},
                             {"Delta & Co (USA)", "66666666"},
                             {"Twice (Japan, USA) (En)", "77777777"}, // a headered and a headerless ROM
                             {"Twice (Japan, USA) (En)", "88888888"},
                             {"Bonanza Bros. (Europe, Brazil) (En)", "AAAA0001"},
                             {"Bonanza Bros. (Japan)", "AAAA0002"},
                             {"Legends (USA, Europe) (SGB Enhanced)", "AAAA0003"},
                             {"Duo (USA)", "AAAA0004"},
                             {"Duo (USA, Europe)", "AAAA0005"},
                             {"Revised (USA, Europe) (Rev 1)", "AAAA0006"},
                             {"Pika (Germany) (CGB+SGB Enhanced)", "AAAA0007"}});
    // One lookup: the name given to match() and the shown() text expected back.
    struct Case {
        const char* name;
        const char* match;
    };
    const Case cases[] = {
        {"Alpha (USA)", "1A2B3C4D"},
        {"alpha (usa)", "1A2B3C4D"},
        {"Alpha (USA) (Game Genie)", "1A2B3C4D"},
        {"Alpha (USA) (Action Replay) (diff)", "1A2B3C4D"},
        {"Alpha, (USA)", "1A2B3C4D"},
        {"Beta _ The Quest (Europe)", "22222222"},
        {"Beta - The Quest (Europe) (GameShark)", "22222222"},
        {"Gamma (Japan)", "several"}, // two ROMs differ only by language: no guess
        {"Gamma (Japan) (En)", "33333333"}, // but the exact name is not in doubt
        {"Delta _ Co (USA)", "66666666"}, // a revision is part of the ROM's name
        {"Delta & Co (USA) (Rev 2)", ""},
        {"Alpha", ""}, // the region is, too
        {"Twice (Japan, USA)", "77777777"}, // one game listed twice: its first entry
        {"Twice (Japan, USA) (En)", "77777777"},
        // By region: the one ROM of the title and tags whose regions hold all of the name's.
        {"Bonanza Bros. (Europe)", "AAAA0001"},
        {"Bonanza Bros. (Europe) (GameShark)", "AAAA0001"},
        {"Bonanza Bros. (World)", ""},
        {"Legends (USA, Europe)", "AAAA0003"},
        {"Duo (Europe)", "AAAA0005"},
        {"Duo (USA)", "AAAA0004"}, // the exact name first
        {"Revised (Europe) (Rev 1)", "AAAA0006"},
        {"Revised (Europe)", ""}, // not the same revision
        {"Pika (Germany) (GBC,SGB Enhanced)", "AAAA0007"},
        {"(Game Genie)", ""},
        {"", ""},
    };
    // Each failure prints the looked-up name, so a wrong row can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(shown(index.match(c.name)), c.match) << c.name;
}

// One title in the DATs of two systems: the file's own system decides, whatever the order
// of the DATs; without one, or with a system no DAT is for, the title matches several.
TEST(DatCrcIndexTest, ATitleOfSeveralSystemsTakesItsOwnSystemsCrc)
{
    // Casper is in both DATs with different CRCs, while Solo is only in the Game Boy one.
    const std::vector<model::DatGame> gameBoy = {{"Casper (USA)", "E67A10E1", "Nintendo - Game Boy"},
                                                 {"Solo (USA)", "11111111", "Nintendo - Game Boy"}};
    const std::vector<model::DatGame> color = {{"Casper (USA)", "C775D653", "Nintendo - Game Boy Color"}};
    // Each DAT order is run in turn, so a result that depended on add() order would fail in one
    // pass.
    for (const bool colorFirst : {false, true}) {
        DatCrcIndex index;
        index.add(colorFirst ? color : gameBoy);
        index.add(colorFirst ? gameBoy : color);
        // The system argument picks the CRC among same-named games, and device tags are still
        // dropped first.
        EXPECT_EQ(shown(index.match("Casper (USA)", "Nintendo - Game Boy Color")), "C775D653");
        EXPECT_EQ(shown(index.match("Casper (USA) (GameShark)", "Nintendo - Game Boy Color")), "C775D653");
        EXPECT_EQ(shown(index.match("Casper (USA)", "Nintendo - Game Boy")), "E67A10E1");
        // With no system, or with "Cheats", which no DAT was added for, both Casper entries stay
        // possible.
        EXPECT_EQ(shown(index.match("Casper (USA)")), "several");
        EXPECT_EQ(shown(index.match("Casper (USA)", "Cheats")), "several");
        // A title only another system has is still found there.
        EXPECT_EQ(shown(index.match("Solo (USA)", "Nintendo - Game Boy Color")), "11111111");
    }
}

// What the user may choose from when no rule gives one ROM: the ROMs of the file's title
// or one of its alternative titles, else of its main title; one per name and CRC.
TEST(DatCrcIndexTest, CandidatesShareTheTitle)
{
    // The same title appears under two systems. "Rev A" is listed twice with different CRCs, and
    // Golvellius is listed under two names with one CRC.
    const std::string mk3 = "Sega - Master System - Mark III";
    const DatCrcIndex index({{"Phantasy Star (Japan)", "11111111", mk3},
                             {"Phantasy Star (USA, Europe) (Rev A)", "22222222", mk3},
                             {"Phantasy Star (USA, Europe) (Rev A)", "33333333", mk3},
                             {"Phantasy Star II (USA)", "44444444", mk3},
                             {"Dragon Maze (Japan)", "55555555", mk3},
                             {"Golvellius - Valley of Doom (USA, Europe)", "66666666", mk3},
                             {"Golvellius - Valley of Doom (Korea)", "66666666", mk3},
                             {"Phantasy Star (Japan)", "77777777", "Sega - Game Gear"}});
    struct Case {
        const char* name;
        const char* system;
        const char* candidates;
    };
    // Each row gives a name, a system ("" for none) and the expected candidate text. In the
    // expected lists, 33333333 is dropped as a second CRC under an already listed name, and the
    // Korea entry is dropped as a second name for 66666666.
    const Case cases[] = {
        {"Phantasy Star (USA, Europe) (Rev 1)", mk3.c_str(),
         "11111111 Phantasy Star (Japan); 22222222 Phantasy Star (USA, Europe) (Rev A); "},
        {"Phantasy Star (U) [!]", "Sega - Game Gear", "77777777 Phantasy Star (Japan); "},
        {"Phantasy Star (World)", "",
         "77777777 Phantasy Star (Japan); 11111111 Phantasy Star (Japan); "
         "22222222 Phantasy Star (USA, Europe) (Rev A); "}, // system by system
        {"Bubble Bobble _ Dragon Maze (Europe, Brazil)", "", "55555555 Dragon Maze (Japan); "},
        {"Golvellius (USA, Europe) (Action Replay)", "", "66666666 Golvellius - Valley of Doom (USA, Europe); "},
        {"Golvellius - Valley of Doom (Brazil)", "", "66666666 Golvellius - Valley of Doom (USA, Europe); "},
        {"Phantasy (Japan)", "", ""},
        {"(Japan)", "", ""},
    };
    // Candidates are written as "CRC name; " each, so both order and count are compared.
    for (const Case& c : cases) {
        std::string shownCandidates;
        for (const model::DatMatch& rom : index.candidates(c.name, c.system))
            shownCandidates += rom.crc + " " + rom.name + "; ";
        EXPECT_EQ(shownCandidates, c.candidates) << c.name;
    }
}

// The key lowercases names and keeps region tags as words ("japan"). It drops other tags such as
// "(Code Breaker)", "(En,Ja)" and "(Pt-BR)", and folds runs of punctuation and space into one
// space. Katakana and its middle dot are kept as they stand.
TEST(DatCrcIndexTest, MatchKeyKeepsLettersOfOtherScripts)
{
    EXPECT_EQ(model::datMatchKey("ドラゴン・クエスト (Japan) (Code Breaker)"), "ドラゴン・クエスト japan");
    EXPECT_EQ(model::datMatchKey("  A--b (En,Ja) (Pt-BR) c!  "), "a b c");
}

// Descriptions are trimmed, and an empty one takes a default name. A repeated name gets " (1)", "
// (2)" across files of the same ROM. Tab and newline become spaces, and "7E000304" is written as
// 7E0003:04.
TEST(RetroArchImportTest, FilesBecomeGamesAndVersions)
{
    const DatCrcIndex dat({{"Race (USA)", "1A2B3C4D"}, {"Puzzle (Japan)", "22222222"}});
    // SFC conversion with "Ann" as the author in brackets on every imported cheat.
    RetroArchImport import(SFC, dat, "Ann");
    import.add("race.cht", "Race (USA)", cheats({{"  Speed ", "7E0000:01"}, {"", "7E0001:02"}, {"Speed", "7E0002:03"}, {
                                                     "Bad",
                                                     "C2DC-8405"
                                                 }}));
    import.add("race-ar.cht", "Race (USA) (Action Replay)",
               cheats({{"Speed", "7E000304"},
                       { "\tTab\ndesc",
                         "7E0004:05" }}));
    import.add("other.cht", "Other (USA)", cheats({{ "Lives", "7E0005:06" }}));
    import.add("puzzle.cht", "Puzzle (Japan)", cheats({{ "Empty", "" }}));
    EXPECT_EQ(outlineOf(*import.root()), "Race (USA)\n"
                                         "  1A2B3C4D\n"
                                         "    Speed [Ann] = 7E0000:01\n"
                                         "    新しいコード [Ann] = 7E0001:02\n"
                                         "    Speed (1) [Ann] = 7E0002:03\n"
                                         "    Speed (2) [Ann] = 7E0003:04\n"
                                         "    Tab desc [Ann] = 7E0004:05\n");
    // Skips appear in file order. A Game Genie code, a title with no DAT CRC and an empty code are
    // each refused with their own reason.
    EXPECT_EQ(skippedList(import), "race.cht: skipped: この機種のゲームジーニーコード [Bad]\n"
                                   "other.cht: skipped: DATにCRCがありません [Lives]\n"
                                   "puzzle.cht: skipped: コードがありません [Empty]\n");
}

// 122 cheats for one ROM: only the first 120 enter the version, and the rest are skipped for the
// limit.
TEST(RetroArchImportTest, VersionsTakeAtMostTheCheatLimit)
{
    const DatCrcIndex dat(std::vector<model::DatGame>{{"G", "11111111"}});
    std::vector<RetroArchCheat> many;
    for (long i = 0; i < 122; ++i) {
        char code[16];
        // "%04lX" writes i as four uppercase hex digits, so i = 121 gives "7E0079:01". Sixteen
        // bytes hold those nine characters and the terminator.
        std::snprintf(code, sizeof code, "7E%04lX:01", static_cast<unsigned long>(i));
        many.push_back({i, "c" + std::to_string(i), code, false});
    }

    RetroArchImport alone(SFC, dat, "");
    alone.add("g.cht", "G", many);
    // root → game → version → cheats: the single version holds exactly the limit.
    EXPECT_EQ(alone.root()->children()[0]->children()[0]->children().size(), 120u);
    EXPECT_EQ(skippedList(alone), "g.cht: skipped: バージョンのチートが上限に達しています [c120]\ng.cht: skipped: "
                                  "バージョンのチートが上限に達しています [c121]\n");

    // Into a target whose version holds 118 cheats, one of them "c0" by nobody: c0 is an
    // update, c1 and c2 fit, the rest are left out and the merge cannot overflow.
    const auto target = treeFromOutline(testing_support::versionOutline(118));
    // The target version needs the DAT's CRC to be the one fitInto() counts against.
    target->children()[0]->children()[0]->crc = "11111111";
    // An empty hacker makes the target's c0 the same cheat as the imported c0 by nobody, so c0
    // counts as an update and takes no new place: 118 + c1 + c2 = 120.
    target->children()[0]->children()[0]->children()[0]->hacker = "";
    RetroArchImport into(SFC, dat, "");
    into.add("g.cht", "G", {many[0], many[1], many[2], many[3], many[4]});
    into.fitInto(*target);
    // c0 still appears in the import's tree, while c3 and c4 are skipped.
    EXPECT_EQ(outlineOf(*into.root()), "G\n  11111111\n    c0 [] = 7E0000:01\n    c1 [] = 7E0001:01\n"
                                       "    c2 [] = 7E0002:01\n");
    EXPECT_EQ(skippedList(into), "g.cht: skipped: バージョンのチートが上限に達しています [c3]\ng.cht: skipped: "
                                 "バージョンのチートが上限に達しています [c4]\n");

    // Against a version already at 120, even a single new cheat is left out.
    RetroArchImport nothingFits(SFC, dat, "");
    nothingFits.add("g.cht", "G", {many[5]});
    const auto full = treeFromOutline(testing_support::versionOutline(120));
    full->children()[0]->children()[0]->crc = "11111111";
    nothingFits.fitInto(*full);
    // No version keeps a cheat, so the import tree gets no game at all.
    EXPECT_TRUE(nothingFits.root()->children().empty());
}

// A game is titled as the DAT names its ROM, without the file's device tags.
TEST(RetroArchImportTest, GamesAreTitledByTheDat)
{
    // The DAT name carries "(En)" and the file a "(GameShark)" tag. The expected title is the
    // DAT's, exactly.
    const DatCrcIndex dat(std::vector<model::DatGame>{{"Race (USA) (En)", "11111111"}});
    RetroArchImport import(SFC, dat, "");
    import.add("race-gs.cht", "Race (USA) (GameShark)", cheats({{ "Speed", "7E0000:01" }}));
    EXPECT_EQ(outlineOf(*import.root()), "Race (USA) (En)\n  11111111\n    Speed [] = 7E0000:01\n");
}

// A code a version already holds is not taken again, from another file of the same
// ROM or from the target, and does not count against the limit.
TEST(RetroArchImportTest, NoCodeTwiceInAVersion)
{
    const DatCrcIndex dat(std::vector<model::DatGame>{{"Race (USA)", "11111111"}});
    // "7e000001" from the second file converts to 7E0000:01, the same code as Speed from the
    // first, so it is skipped as a duplicate within the version.
    RetroArchImport import(SFC, dat, "");
    import.add("race.cht", "Race (USA)", cheats({{"Speed", "7E0000:01"}, { "Lives", "7E0001:09" }}));
    import.add("race-ar.cht", "Race (USA) (Action Replay)", cheats({{"Fast", "7e000001"}, { "Jump", "7E0002:01" }}));
    // The target has 7E0001:09 twice. Only "Lives", same name and same code, is counted by
    // alreadyThere() instead of being listed as skipped; the import tree no longer shows it.
    const auto target = treeFromOutline("Race (USA)\n  11111111\n    Old [] = 7E0001:09\n    Lives [] = 7E0001:09\n");
    import.fitInto(*target);
    // "Lives" is in the target as it is: already there.
    EXPECT_EQ(outlineOf(*import.root()), "Race (USA)\n  11111111\n    Speed [] = 7E0000:01\n    Jump [] = 7E0002:01\n");
    EXPECT_EQ(import.alreadyThere(), 1u);
    EXPECT_EQ(skippedList(import), "race-ar.cht: skipped: 同じコードがすでにあります [Fast]\n");
    // Here the code matches a target cheat under another name ("Other"), which is a skip. That
    // leaves the version empty, so the tree has no game.
    const auto repeated = treeFromOutline("Race (USA)\n  11111111\n    Other [] = 7E0002:01\n");
    RetroArchImport again(SFC, dat, "");
    again.add("race.cht", "Race (USA)", cheats({{"Jump", "7E0002:01"}}));
    again.fitInto(*repeated);
    EXPECT_TRUE(again.root()->children().empty());
    EXPECT_EQ(skippedList(again), "race.cht: skipped: 同じコードがすでにあります [Jump]\n");
}

// Sibling files that no rule gives one ROM wait as one title for the user's choice; a
// title without candidates, and one left without a choice, are skipped as before.
TEST(RetroArchImportTest, UndecidedTitlesWaitForAChoice)
{
    // No DAT entry has "Rev 1", so neither Race file matches exactly. Race has two candidates
    // sharing its title.
    const DatCrcIndex dat({{"Race (USA, Europe) (Rev A)", "11111111"},
                           {"Race (Japan)", "22222222"},
                           {"Maze (USA)", "33333333"},
                           {"Maze (Japan)", "44444444"}});
    // holdUndecided() is called before add(), so titles without one ROM are kept waiting instead
    // of skipped.
    RetroArchImport import(SFC, dat, "");
    import.holdUndecided();
    import.add("race-ar.cht", "Race (USA, Europe) (Rev 1) (Action Replay)",
               cheats({{"Speed", "7E000001"},
                       { "Lives",
                         "7E0001:02" }}));
    import.add("race.cht", "Race (USA, Europe) (Rev 1)", cheats({{"Speed", "7E0000:01"}, { "Bad", "C2DC-8405" }}));
    import.add("maze.cht", "Maze (World)", cheats({{ "Keys", "7E0002:03" }}));
    import.add("other.cht", "Other (USA)", cheats({{ "Time", "7E0003:04" }}));
    // Two titles wait: Race, whose two files are grouped under the title without device tags, and
    // Maze. "Other" has no candidates, so it is skipped at once and never waits.
    ASSERT_EQ(import.undecided().size(), 2u);
    const model::UndecidedTitle& race = import.undecided()[0];
    EXPECT_EQ(race.title, "Race (USA, Europe) (Rev 1)");
    EXPECT_EQ(race.files, (std::vector<std::string>{"race-ar.cht", "race.cht"}));
    // Three cheats: Speed and Lives from race-ar.cht and Speed from race.cht. "Bad" is already
    // skipped at add() and not counted.
    EXPECT_EQ(race.cheats, 3u);
    ASSERT_EQ(race.candidates.size(), 2u);
    EXPECT_EQ(race.candidates[0].name, "Race (USA, Europe) (Rev A)");
    // The second waiting title carries NoCrc as its reason.
    EXPECT_EQ(import.undecided()[1].reason, ImportSkip::NoCrc);
    // Nothing enters the tree while titles wait.
    EXPECT_TRUE(import.root()->children().empty());

    import.decide({0, std::nullopt});
    // In the expected tree, the first title takes candidate 0 (Rev A). The second, given
    // std::nullopt, is skipped with its NoCrc reason.
    EXPECT_TRUE(import.undecided().empty());
    EXPECT_EQ(outlineOf(*import.root()), "Race (USA, Europe) (Rev A)\n  11111111\n    Speed [] = 7E0000:01\n"
                                         "    Lives [] = 7E0001:02\n");
    // Skips made at add() come first. Then come those made by decide(): race.cht's Speed loses to
    // race-ar.cht's equal code, added earlier, followed by Maze.
    EXPECT_EQ(skippedList(import), "race.cht: skipped: この機種のゲームジーニーコード [Bad]\n"
                                   "other.cht: skipped: DATにCRCがありません [Time]\n"
                                   "race.cht: skipped: 同じコードがすでにあります [Speed]\n"
                                   "maze.cht: skipped: DATにCRCがありません [Keys]\n");
}

TEST(RetroArchImportTest, FoldersGiveTheirChtFilesInPathOrder)
{
    // Expected: an explicit file is kept where it is given, even if it does not exist. A folder
    // gives its .cht files from every depth, sorted by path, and skips other extensions such as
    // notes.txt.
    const testing_support::TempDir dir;
    fs::create_directories(dir / "b/deeper");
    for (const char* name : {"b/z.cht", "b/a.cht", "b/deeper/m.cht", "b/notes.txt", "one.cht"})
        testing_support::writeBytes(dir / name, "");
    std::string listed;
    for (const fs::path& file : model::chtFilesIn({dir / "one.cht", dir / "b", dir / "missing.cht"}))
        listed += fs::relative(file, dir.path()).string() + "\n";
    EXPECT_EQ(listed, "one.cht\nb/a.cht\nb/deeper/m.cht\nb/z.cht\nmissing.cht\n");
}

// The real collection, where it is at hand: every console's share of cheats whose code
// converts, and that every converted line holds exactly its source's digits.
TEST(RetroArchImportTest, RealCollection)
{
    // The test runs only where the shared collection sits beside the source tree, and is skipped
    // otherwise.
    const fs::path realdata = fs::path(QUILLET_SOURCE_DIR) / "../shared/realdata/cht";
    if (!fs::is_directory(realdata))
        GTEST_SKIP() << "no " << realdata;
    // Console number → its folders and the share of cheats with a code that must convert, strictly
    // more than the given value.
    const std::map<int, std::pair<std::vector<const char*>, double>> consoles = {
        {MD, {{"Sega - Mega Drive - Genesis"}, 0.80}},
        {SFC, {{"Nintendo - Super Nintendo Entertainment System"}, 0.50}},
        {6, {{"Sega - Master System - Mark III", "Sega - Game Gear"}, 0.50}},
        {4, {{"Nintendo - Game Boy Advance"}, 0.95}},
        // Mostly Game Genie codes, which stay out; only the digits are checked.
        {0, {{"Nintendo - Nintendo Entertainment System"}, 0.0}},
        {2, {{"NEC - PC Engine - TurboGrafx 16"}, 0.0}},
        {5, {{"Nintendo - Game Boy", "Nintendo - Game Boy Color"}, 0.0}},
    };
    // withCode counts cheats that have any code, and converted counts those turned into a code.
    for (const auto& [console, folders] : consoles) {
        std::size_t withCode = 0;
        std::size_t converted = 0;
        for (const char* folder : folders.first)
            for (const fs::path& file : model::chtFilesIn({realdata / folder})) {
                std::vector<RetroArchCheat> list;
                // A file the reader throws on is left out of both counts.
                try {
                    list = model::readRetroArchCheats(file);
                } catch (const std::exception&) {
                    continue;
                }
                for (const RetroArchCheat& cheat : list) {
                    const auto result = model::convertRetroArchCode(console, cheat.code);
                    const auto* reason = std::get_if<ImportSkip>(&result);
                    // Only NoCode keeps a cheat out of the denominator. Every other refusal still
                    // counts against the share.
                    withCode += reason && *reason == ImportSkip::NoCode ? 0 : 1;
                    if (reason)
                        continue;
                    ++converted;
                    std::string sourceDigits;
                    std::vector<std::string> pieces;
                    // The source digits are rebuilt independently: split on '+', uppercase each
                    // piece, and keep only hex digits, so "$", spaces and '-' fall away.
                    boost::algorithm::split(pieces, cheat.code, [](char c) { return c == '+'; });
                    for (std::string piece : pieces) {
                        for (char& c : piece)
                            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                        // On MD, a Game Genie piece is replaced by its decoded "address:value"
                        // first, since its letters are not the digits it stands for. For example
                        // "SCRA-BJX0" gives "009C76:5478", whose digits are 009C765478.
                        const auto decoded = model::decodeGenesisGameGenie(std::string(model::trimmedLine(piece)));
                        if (console == MD && decoded)
                            piece = *decoded;
                        for (const char c : piece)
                            if (model::hexDigitValue(c) >= 0)
                                sourceDigits += c;
                    }
                    // Removing ':' and ',' from the converted code leaves only its digits, in
                    // order, to compare with the source's.
                    std::string codeDigits = std::get<model::ConvertedCode>(result).code;
                    codeDigits.erase(std::remove_if(codeDigits.begin(), codeDigits.end(),
                                                    [](char c) { return c == ':' || c == ','; }),
                                     codeDigits.end());
                    // ASSERT stops at the first cheat whose digits differ, and prints its file and
                    // code.
                    ASSERT_EQ(codeDigits, sourceDigits) << file << " " << cheat.code;
                }
            }
        // The share is converted over cheats with a code, e.g. 80 of 100 gives 0.80, which must be
        // above the console's limit.
        const double share = static_cast<double>(converted) / static_cast<double>(withCode);
        EXPECT_GT(share, folders.second) << folders.first[0];
        std::cout << folders.first[0] << ": " << converted << " of " << withCode << " cheats with a code convert\n";
    }
}

// The real collection with the DATs of neighbouring systems given together, in either
// order: no file gets the CRC of another system's ROM for a title its own DAT has.
TEST(RetroArchImportTest, RealCollectionTakesNoOtherSystemsCrc)
{
    // This needs both the DAT files and the cheat folders, and is skipped when the shared data is
    // absent.
    const fs::path realdata = fs::path(QUILLET_SOURCE_DIR) / "../shared/realdata";
    if (!fs::is_directory(realdata))
        GTEST_SKIP() << "no " << realdata;
    struct Case {
        int console;
        const char* system;
        std::vector<const char*> datSystems;
    };
    // Each case is a console number, the cheat folder's own system, and the neighbouring DATs
    // loaded together with it.
    const Case cases[] = {
        {5, "Nintendo - Game Boy Color", {"Nintendo - Game Boy", "Nintendo - Game Boy Color"}},
        {6, "Sega - Game Gear", {"Sega - Master System - Mark III", "Sega - Game Gear", "Sega - SG-1000"}},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::vector<model::DatGame>> dats;
        for (const char* system : c.datSystems)
            dats[system] = model::readNoIntroDat(realdata / "dat" / (std::string(system) + ".dat"));
        // emplace keeps the first CRC of a name that the DAT lists twice. CRCs are uppercased to
        // compare with version CRCs.
        std::map<std::string, std::string> ownNames; // title to CRC, in the folder's own DAT
        for (const model::DatGame& game : dats[c.system])
            ownNames.emplace(game.name, boost::algorithm::to_upper_copy(game.crc));
        std::set<std::string> outcomes;
        // Both DAT orders must give the same tree; the set of outlines below checks that.
        for (const bool reversed : {false, true}) {
            DatCrcIndex index;
            std::vector<const char*> order = c.datSystems;
            if (reversed)
                std::reverse(order.begin(), order.end());
            for (const char* system : order)
                index.add(dats[system]);
            // Author "x" is arbitrary: only titles and CRCs are checked.
            RetroArchImport import(c.console, index, "x");
            for (const fs::path& file : model::chtFilesIn({realdata / "cht" / c.system})) {
                // Files that fail to read are ignored, and the rest are imported.
                try {
                    import.addFile(file);
                } catch (const std::exception&) {
                }
            }
            std::size_t checked = 0;
            for (const model::Node::Ptr& game : import.root()->children()) {
                // Only games whose title is in the folder's own DAT are checked. Each of their
                // versions must carry that DAT's CRC, never a neighbour's.
                const auto own = ownNames.find(game->title.str());
                if (own == ownNames.end())
                    continue;
                for (const model::Node::Ptr& version : game->children())
                    EXPECT_EQ(version->crc.str(), own->second) << game->title.str();
                ++checked;
            }
            // More than 100 checked games keep the test from passing on an import that matched
            // almost nothing.
            EXPECT_GT(checked, 100u) << c.system;
            outcomes.insert(outlineOf(*import.root()));
        }
        // One distinct outline means both DAT orders produced exactly the same import tree.
        EXPECT_EQ(outcomes.size(), 1u) << c.system << ": the order of the DATs changed the result";
    }
}
