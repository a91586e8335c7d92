// Messages that take values show the values as they are, "%1" and all.
#include "EditorFixture.h"

#include "QtText.h"
#include "Texts.h"

#include <boost/filesystem/operations.hpp>

// The placeholders are put into both the folder name and the parser's own message, so any later
// substitution pass would replace them with paths or line numbers.
TEST_F(EditorTest, PlaceholdersInPathsAndParserTextsStayAsTheyAre)
{
    const boost::filesystem::path odd = folder / "p%1x";
    boost::filesystem::create_directory(odd);
    testing_support::writeBytes(odd / "codes-fc.xml", "<database fmtver=\"1.0\">\n<game title=\"%2\">\n<%3");
    frame->fileCommands().openFolder(odd);
    ASSERT_EQ(prompter->messages.size(), 1);
    EXPECT_EQ(prompter->messages.at(0),
              QStringLiteral("|XMLフォーマットが正しくありません。\n「>」がありません\nファイル: %1\n場所: 3行目")
                  .arg(pathText(odd / "codes-fc.xml")));
    EXPECT_TRUE(prompter->messages.at(0).contains(QStringLiteral("p%1x")));

    // Each value passed to texts::parseError looks like a placeholder and must still be copied
    // unchanged.
    EXPECT_EQ(texts::parseError(QStringLiteral("expected %2"), QStringLiteral("%1%3"), 7),
              QStringLiteral("XMLフォーマットが正しくありません。\nexpected %2\nファイル: %1%3\n場所: 7行目"));
}
