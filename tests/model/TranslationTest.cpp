/*
 * Checks how the language is chosen from the four locale variables, how texts switch to English
 * while the English catalogue is loaded and back afterwards, that any bad catalogue leaves texts
 * Japanese, and where a program looks for its catalogue.
 */
#include "EnglishTexts.h"
#include "Exceptions.h"
#include "FileContent.h"
#include "ImportSkip.h"
#include "SystemReason.h"
#include "TestFiles.h"
#include "ParserMessages.h"
#include "Translation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using model::Language;
using model::translated;

namespace {

} // namespace

// The first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set decides; Japanese for
// ja, C, POSIX or nothing, English for every other language, installed or not.
TEST(TranslationTest, TheLanguageComesFromTheFirstVariableSet)
{
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    // The empty-string row shows an empty variable is skipped. With LANGUAGE "en_US:ja" English
    // wins, and with "ja:en" Japanese wins, so only the first entry of the list decides. C.UTF-8
    // counts as C.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::Japanese},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, "de_DE@euro", Language::English},
        {nullptr, nullptr, nullptr, "C", Language::Japanese},
        {nullptr, nullptr, nullptr, "C.UTF-8", Language::Japanese},
        {nullptr, nullptr, nullptr, "POSIX", Language::Japanese},
        {"", "", "", "en_GB.UTF-8", Language::English}, // empty is not set
        {nullptr, nullptr, "fr_FR.UTF-8", "ja_JP.UTF-8", Language::English},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::Japanese},
        {"en_US:ja", "ja_JP.UTF-8", nullptr, nullptr, Language::English},
        {"ja:en", "en_US.UTF-8", nullptr, nullptr, Language::Japanese},
    };
    for (const Case& test : cases)
        EXPECT_EQ(model::languageOf(test.language, test.lcAll, test.lcMessages, test.lang), test.expected)
            << (test.language ? test.language : "-") << " " << (test.lcAll ? test.lcAll : "-") << " "
            << (test.lcMessages ? test.lcMessages : "-") << " " << (test.lang ? test.lang : "-");
}

TEST(TranslationTest, TheEnglishCatalogueTranslatesModelTextsAndReasons)
{
    // Before any catalogue is loaded, model texts are the Japanese originals.
    EXPECT_STREQ(translated(model::CannotOpenMessage), "ファイルを開けません。");
    EXPECT_STREQ(model::parserMessage("unexpected end of data"), "データが途中で終わっています");
    {
        // The English catalogue is loaded only for the lifetime of this object. The checks after
        // the block show the texts fall back to Japanese.
        const testing_support::EnglishTexts english;
        ASSERT_TRUE(english.loaded);
        EXPECT_STREQ(translated(model::CannotOpenMessage), "Cannot open the file.");
        EXPECT_STREQ(model::importSkipText(model::ImportSkip::NoCrc), "no CRC in the DAT");
        EXPECT_STREQ(model::parserMessage("unexpected end of data"), "unexpected end of data");
        // A parser text with no entry, and a model text with no translation, come back unchanged.
        EXPECT_STREQ(model::parserMessage("a text nobody knows"), "a text nobody knows");
        EXPECT_EQ(model::systemReason(ENOENT), "No such file or folder");
        EXPECT_EQ(model::withReason("Cannot open the file.", model::systemReason(EACCES)),
                  "Cannot open the file. (Permission denied)");
        EXPECT_STREQ(translated("翻訳のないテキスト"), "翻訳のないテキスト");
        testing_support::TempDir dir;
        try {
            model::readFileContent(dir / "missing.xml");
            ADD_FAILURE() << "read a missing file";
        } catch (const model::stream_error& error) {
            // The error's message is the translated text with the reason in half-width parentheses
            // after a space. The reason is also kept on its own.
            EXPECT_STREQ(error.what(), "Cannot open the file. (No such file or folder)");
            EXPECT_EQ(error.reason, "No such file or folder");
        }
    }
    EXPECT_STREQ(translated(model::CannotOpenMessage), "ファイルを開けません。");
    EXPECT_EQ(model::systemReason(ENOENT), "ファイルまたはフォルダがありません");
    // Errno 0 gives no reason at all.
    EXPECT_EQ(model::systemReason(0), "");
}

// A missing, empty or damaged catalogue leaves every text Japanese.
TEST(TranslationTest, ABadCatalogueLeavesTheTextsJapanese)
{
    testing_support::TempDir dir;
    // The good catalogue comes from the path the build passes in, and is used as a base for the
    // damaged copies.
    const std::string good = testing_support::readBytes(QUILLET_ENGLISH_CATALOGUE);
    std::string lyingOffsets = good;
    lyingOffsets[16] = '\x7f'; // the table of translations starts past the end
    // The cases are an empty file, the source form of a catalogue, the first 24 bytes only, and a
    // copy with one header byte changed. After each load the texts stay Japanese.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a catalogue", "msgid \"\"\nmsgstr \"\"\n"},
        {"cut short", good.substr(0, 24)},
        {"offsets past the end", lyingOffsets},
    };
    for (const auto& [what, bytes] : cases) {
        testing_support::writeBytes(dir / "quillet.mo", bytes);
        model::loadCatalogue(dir / "quillet.mo");
        EXPECT_STREQ(translated(model::CannotOpenMessage), "ファイルを開けません。") << what;
    }
    // A missing file makes loadCatalogue return false. The catalogue is unloaded at the end so
    // later tests start without one.
    EXPECT_FALSE(model::loadCatalogue(dir / "missing.mo"));
    model::unloadCatalogue();
}

TEST(TranslationTest, AProgramFindsItsCatalogueBesideItself)
{
    // The catalogue sits under the parent of the program's folder, in
    // share/locale/<language>/LC_MESSAGES, under the catalogue's own file name.
    EXPECT_EQ(model::catalogueOf(Language::English, "/usr/bin/quillet-cli"),
              boost::filesystem::path("/usr/share/locale/en/LC_MESSAGES/quillet.mo"));
}
