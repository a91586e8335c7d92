/*
 * Checks that GameDatabase reads every element under the database root as a record, in file order,
 * picks records by console index, and merges their CRCs into an outline tree as versions. It also
 * checks that a failed load keeps the records already read. Each test writes the shared Database
 * text into a fresh TempDir and loads it before asserting.
 */
#include "Exceptions.h"
#include "Thrown.h"
#include "GameDatabase.h"
#include "TestFiles.h"
#include "TreeText.h"

#include <gtest/gtest.h>

using model::GameDatabase;
using testing_support::outlineOf;
using testing_support::TempDir;
using testing_support::treeFromOutline;
using testing_support::writeBytes;

namespace {

// Console indexes for recordsFor and addVersionsTo; the first test shows that 0 picks system "FC"
// and 1 picks "SFC".
constexpr int FC = 0;
constexpr int SFC = 1;

// Nine elements with CRLF line ends: a lower-case system, one with no system, a CRC that differs
// from the first only in case, an exact duplicate, and a CRC the tree below already holds under
// another title.
const std::string Database =
    "<?xml version=\"1.0\"?>\r\n"
    "<database>\r\n"
    "  <game system=\"FC\" title=\"Race\" save-name=\"race\" CRC=\"AAAA0001\" inDB=\"true\"/>\r\n"
    "  <game system=\"FC\" title=\"Jump\" CRC=\"AAAA0002\"/>\r\n"
    "  <entry system=\"fc\" title=\"Lower case system\" CRC=\"AAAA0003\"/>\r\n"
    "  <game title=\"No system\" CRC=\"AAAA0004\"/>\r\n"
    "  <game system=\"SFC\" title=\"Other console\" CRC=\"BBBB0001\"/>\r\n"
    "  <game system=\"FC\" title=\"Race\" CRC=\"aaaa0001\"/>\r\n"
    "  <game system=\"FC\" title=\"New\" CRC=\"AAAA0005\"/>\r\n"
    "  <game system=\"FC\" title=\"New\" CRC=\"AAAA0005\"/>\r\n"
    "  <game system=\"FC\" title=\"Moved\" CRC=\"CCCC0001\"/>\r\n"
    "</database>\r\n";

} // namespace

TEST(GameDatabaseTest, ReadsRecordsInFileOrder)
{
    TempDir dir;
    writeBytes(dir / "game_database.xml", Database);
    GameDatabase database;
    database.load(dir / "game_database.xml");
    // The entry element counts as record 2, and the element with no system is record 3 with an
    // empty system.
    ASSERT_EQ(database.records.size(), 9u);
    const model::GameRecord& first = database.records[0];
    EXPECT_EQ(first.system, "FC");
    EXPECT_EQ(first.title, "Race");
    EXPECT_EQ(first.saveName, "race");
    EXPECT_EQ(first.crc, "AAAA0001");
    EXPECT_TRUE(first.inDB);
    EXPECT_FALSE(database.records[1].inDB);
    EXPECT_EQ(database.records[3].system, "");

    // Six FC records: Race twice, Jump, New twice and Moved. The "fc" entry is not among them, so
    // the system match is case-sensitive.
    EXPECT_EQ(database.recordsFor(FC).size(), 6u);
    ASSERT_EQ(database.recordsFor(SFC).size(), 1u);
    EXPECT_EQ(database.recordsFor(SFC)[0].title, "Other console");
    EXPECT_TRUE(database.recordsFor(6).empty());
}

TEST(GameDatabaseTest, AddsMissingVersionsOnce)
{
    TempDir dir;
    writeBytes(dir / "game_database.xml", Database);
    GameDatabase database;
    database.load(dir / "game_database.xml");

    const auto root = treeFromOutline("Jump\n  0000FFFF\nSomewhere else\n  CCCC0001\n");
    // Race (new game), Jump (existing game), Race's other-case CRC, New once.
    EXPECT_EQ(database.addVersionsTo(root, FC), 4);
    // New titles follow the existing ones in record order. Moved is skipped because CCCC0001
    // already stands under Somewhere else.
    EXPECT_EQ(outlineOf(*root, true), "Jump\n  0000FFFF\n  AAAA0002\n"
                                      "Somewhere else\n  CCCC0001\n"
                                      "Race\n  AAAA0001\n  aaaa0001\n"
                                      "New\n  AAAA0005\n");

    // A second load appends rather than replaces, and every CRC is now in the tree, so nothing
    // more is added.
    database.load(dir / "game_database.xml");
    EXPECT_EQ(database.records.size(), 18u);
    EXPECT_EQ(database.addVersionsTo(root, FC), 0);

    const auto empty = treeFromOutline("");
    EXPECT_EQ(database.addVersionsTo(empty, 6), 0);
    EXPECT_EQ(outlineOf(*empty), "");
}

TEST(GameDatabaseTest, FailedLoadKeepsTheRecords)
{
    TempDir dir;
    writeBytes(dir / "good.xml", Database);
    writeBytes(dir / "broken.xml", "<database>\n<game system=\"FC\"/>\n<game title=oops/>\n</database>");
    writeBytes(dir / "empty.xml", "<?xml version=\"1.0\"?>\n<games/>\n");
    GameDatabase database;
    database.load(dir / "good.xml");

    if (const auto error = testing_support::thrown<model::parse_error>([&] { database.load(dir / "broken.xml"); })) {
        EXPECT_EQ(error->line, 3);
    } else {
        ADD_FAILURE() << "broken file loaded";
    }
    EXPECT_THROW(database.load(dir / "empty.xml"), model::node_error);
    EXPECT_THROW(database.load(dir / "missing.xml"), model::stream_error);
    // After a syntax error, a wrong root and a missing file, the nine records of the first load
    // are still there.
    EXPECT_EQ(database.records.size(), 9u);
}
