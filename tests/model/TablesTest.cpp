/*
 * Checks how a file name gives a console number, that the per-console tables line up by the same
 * index, how code format names map to numbers and back, and how UTF-8 and UTF-16 convert, with
 * invalid input replaced by U+FFFD.
 */
#include "CodeFormat.h"
#include "Thrown.h"
#include "Hardware.h"
#include "Utf.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

TEST(HardwareTest, ConsoleFromFileName)
{
    // Only the file name counts. Its suffix after the last dash and before the extension decides,
    // in any letter case, and the extension must be xml or txt. An unknown or empty suffix, an
    // underscore, another or extra extension, or a dash only in the folder gives nullopt.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"codes-fc.xml", 0},
        {"CODES-FC.XML", 0},
        {"my-list-sfc.txt", 1},
        {"a-b-gba.Xml", 4},
        {"/some/folder/codes-mk3.xml", 6},
        {"codes-gb.xml", 5},
        {"codes-gba.xml", 4},
        {"-pce.txt", 2},
        {"codes_fc.xml", std::nullopt},
        {"codes-fc.json", std::nullopt},
        {"codes-snes.xml", std::nullopt},
        {"codes-fc.xml.bak", std::nullopt},
        {"codes-.xml", std::nullopt},
        {"codes-f.c.xml", std::nullopt},
        {"codes-md-.xml", std::nullopt},
        {"/folder-fc/codes.xml", std::nullopt},
        {".xml", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(model::hardwareFromFileName(name), expected) << name;
}

TEST(HardwareTest, TablesLineUp)
{
    // Every table is indexed by the same console number. Each W table holds the UTF-16 form of its
    // narrow twin.
    EXPECT_STREQ(model::HardwareShortNames[4], "GBA");
    EXPECT_STREQ(model::HardwareCodeFileNames[6], "codes-mk3.xml");
    EXPECT_EQ(model::toUtf16(model::HardwareCodeFileNames[3]), model::HardwareCodeFileNamesW[3]);
    EXPECT_EQ(model::toUtf16(model::HardwareDisplayNames[0]), model::HardwareDisplayNamesW[0]);
    EXPECT_STREQ(model::HardwareDisplayNames[6], "ゲームギア/セガ・マークIII/SG-1000");
    EXPECT_EQ(model::HardwareCommandIds[6], 32798);
}

TEST(CodeFormatTest, NamesAndIndices)
{
    EXPECT_EQ(model::formatFromName("Raw"), 0);
    EXPECT_EQ(model::formatFromName("Game Genie"), 3);
    EXPECT_EQ(model::formatFromName("Action Replay/GameShark"), 4);
    EXPECT_EQ(model::formatFromName("PAR"), 6);
    EXPECT_EQ(model::formatName(5), "CB");
    // Names must match exactly: a case difference, a trailing space, an empty name or a line feed
    // each throw runtime_error with the fixed message. A name that does not throw is a failure.
    for (const char* bad : {"game genie", "Raw ", "", "GameShark\n"}) {
        if (const auto error = testing_support::thrown<std::runtime_error>([&] { model::formatFromName(bad); })) {
            EXPECT_STREQ(error->what(), "Unknown code format type.");
        } else {
            ADD_FAILURE() << bad;
        }
    }
}

TEST(UtfTest, ConvertsBothWaysAndRepairsInvalidInput)
{
    EXPECT_EQ(model::toUtf16("ゲーム 🎮"), u"ゲーム 🎮");
    EXPECT_EQ(model::toUtf8(u"ゲーム 🎮"), "ゲーム 🎮");
    // A stray 0xFF becomes one U+FFFD. A three-byte sequence cut after two bytes also becomes one.
    // An embedded NUL survives because the length is given.
    EXPECT_EQ(model::toUtf16("a\xff"
                             "b"),
              u"a\uFFFDb");
    EXPECT_EQ(model::toUtf16("\xe3\x81"), u"\uFFFD");
    EXPECT_EQ(model::toUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));

    const char16_t loneHigh[] = {u'a', 0xD800, u'b', 0};
    const char16_t loneLow[] = {0xDC00, 0};
    // Lone surrogates become EF BF BD, the UTF-8 form of U+FFFD.
    EXPECT_EQ(model::toUtf8(loneHigh), "a\xEF\xBF\xBD"
                                       "b");
    EXPECT_EQ(model::toUtf8(loneLow), "\xEF\xBF\xBD");
}
