/*
 * Tests of the code input pane, CCodeInputView. For a node it shows the author, name and code,
 * checks typed code as it changes, and on Update emits applyRequested with the shown node and an
 * edited copy. PaneTest builds a small tree of one game, one version and two #AR12 cheats, and
 * records every applyRequested pair so the tests can see what Apply sends. The tests cover what
 * SetNode loads for each node kind and console, the message colours, sibling name clashes, field
 * limits, the code character filter, the code length limit and the names given to screen readers.
 */
#include "CodeEdit.h"
#include "CodeInputView.h"
#include "CodeTreeModel.h"
#include "QtPrinters.h"
#include "TreeText.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using model::Node;

namespace {

constexpr int Gba = 4;

struct PaneTest : ::testing::Test {
    // The stored code separates its lines with commas. The pane shows one code per line.
    PaneTest()
        : root(
            testing_support::treeFromOutline("Race\n  1\n    Speed [Ann] = 02000000:000000FE,02000001:00000001 #AR12\n"
                                             "    Jump [Ann] = 02000002:00000001 #AR12\n"))
    {
        // Each entry records the node the pane showed and the edited node it asked to apply.
        QObject::connect(
            &pane, &CCodeInputView::applyRequested,
            [this](const Node::Ptr& shown, const Node::Ptr& edited) { applied.emplace_back(shown, edited); });
    }
    // Index 0 is Speed and index 1 is Jump, the cheats under the first version of the first game.
    Node::Ptr cheat(int index) const { return root->children()[0]->children()[0]->children()[index]; }

    Node::Ptr root;
    CCodeInputView pane;
    std::vector<std::pair<Node::Ptr, Node::Ptr>> applied;
};

// This is the text colour of the message area's palette. The tests expect red (215, 55, 55) for
// errors and green (96, 172, 57) for valid code.
QColor messageColour(const CCodeInputView& pane)
{
    return pane.messageArea()->palette().color(QPalette::Text);
}

} // namespace

TEST_F(PaneTest, ShowsCheatsAndEmptiesForOtherNodes)
{
    pane.SetNode(cheat(0), Gba);
    EXPECT_EQ(pane.authorEdit()->text(), QStringLiteral("Ann"));
    EXPECT_EQ(pane.nameEdit()->text(), QStringLiteral("Speed"));
    EXPECT_EQ(pane.codeEdit()->toPlainText(), QStringLiteral("02000000:000000FE\n02000001:00000001"));
    EXPECT_TRUE(pane.codeEdit()->isEnabled());
    // Nothing is edited yet, so Update and Revert are both off.
    EXPECT_FALSE(pane.updateButton()->isEnabled());
    EXPECT_FALSE(pane.revertButton()->isEnabled());
    EXPECT_TRUE(pane.messageArea()->toPlainText().isEmpty());
    EXPECT_FALSE(pane.IsModified());

    // The same code shown as a code of another console is said to be wrong there.
    pane.SetNode(cheat(0), 0);
    EXPECT_EQ(pane.codeEdit()->toPlainText(), QStringLiteral("02000000:000000FE\n02000001:00000001"));
    EXPECT_EQ(
        pane.messageArea()->toPlainText(),
        QStringLiteral("'02000000:000000FE' コードが間違っています。\n'02000001:00000001' コードが間違っています。\n"));
    EXPECT_EQ(messageColour(pane), QColor(215, 55, 55));
    EXPECT_FALSE(pane.IsModified());

    // A game node has no author, name or code, so the fields are empty and disabled.
    pane.SetNode(root->children()[0], Gba);
    EXPECT_TRUE(pane.messageArea()->toPlainText().isEmpty());
    EXPECT_TRUE(pane.nameEdit()->text().isEmpty());
    EXPECT_TRUE(pane.codeEdit()->toPlainText().isEmpty());
    EXPECT_FALSE(pane.authorEdit()->isEnabled());
    EXPECT_FALSE(pane.codeEdit()->isEnabled());
}

TEST_F(PaneTest, LiveCheckOnUserEditsWithColours)
{
    pane.SetNode(cheat(0), Gba);
    pane.codeEdit()->setFocus();
    pane.codeEdit()->moveCursor(QTextCursor::End);
    // This adds a line of another shape after the AR lines, so the code is a mix of types. Revert
    // turns on because there is an edit, while Update stays off because the code is invalid.
    QTest::keyClick(pane.codeEdit(), Qt::Key_Return);
    QTest::keyClicks(pane.codeEdit(), QStringLiteral("12345678:1234"));
    EXPECT_TRUE(pane.IsModified());
    EXPECT_TRUE(pane.revertButton()->isEnabled());
    EXPECT_FALSE(pane.updateButton()->isEnabled());
    EXPECT_EQ(pane.messageArea()->toPlainText(), QStringLiteral("複数のコードタイプが混在しています。\n"));
    EXPECT_EQ(messageColour(pane), QColor(215, 55, 55));

    // Leading and trailing spaces and empty lines are dropped before the check, so two valid lines
    // remain.
    pane.codeEdit()->setPlainText(QStringLiteral(" 02000000:000000FE \n\n 02000003:00000002\n"));
    EXPECT_TRUE(pane.updateButton()->isEnabled());
    EXPECT_EQ(pane.messageArea()->toPlainText(), QStringLiteral("有効なコードです。"));
    EXPECT_EQ(messageColour(pane), QColor(96, 172, 57));

    // One click emits applyRequested once. The edited copy joins the lines with commas, gets
    // format 2 from the check and keeps the title. After the apply, the pane counts as unmodified
    // again.
    QTest::mouseClick(pane.updateButton(), Qt::LeftButton);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].first, cheat(0));
    EXPECT_EQ(applied[0].second->code, "02000000:000000FE,02000003:00000002");
    EXPECT_EQ(applied[0].second->format, 2);
    EXPECT_EQ(applied[0].second->title, "Speed");
    EXPECT_FALSE(pane.IsModified());
    EXPECT_FALSE(pane.updateButton()->isEnabled());
    EXPECT_FALSE(pane.revertButton()->isEnabled());
}

TEST_F(PaneTest, SiblingNameClashComesFirst)
{
    pane.SetNode(cheat(0), Gba);
    pane.nameEdit()->setFocus();
    pane.nameEdit()->selectAll();
    // Renaming Speed to its sibling's name is reported ahead of any code check. Apply refuses it
    // and emits nothing.
    QTest::keyClicks(pane.nameEdit(), QStringLiteral("Jump"));
    EXPECT_EQ(pane.messageArea()->toPlainText(), QStringLiteral("すでに同名のチートが存在しています。"));
    EXPECT_FALSE(pane.updateButton()->isEnabled());
    EXPECT_FALSE(pane.Apply().ok);
    EXPECT_TRUE(applied.empty());

    pane.nameEdit()->selectAll();
    // The name is typed back to Speed, and the pane still counts as modified. Revert is what
    // clears that.
    QTest::keyClicks(pane.nameEdit(), QStringLiteral("Speed"));
    EXPECT_EQ(pane.messageArea()->toPlainText(), QStringLiteral("有効なコードです。"));
    EXPECT_TRUE(pane.IsModified());

    QTest::mouseClick(pane.revertButton(), Qt::LeftButton);
    EXPECT_FALSE(pane.IsModified());
    EXPECT_EQ(pane.nameEdit()->text(), QStringLiteral("Speed"));
}

TEST_F(PaneTest, FieldLimitsAndCodeCharacterFilter)
{
    pane.SetNode(cheat(0), Gba);
    pane.authorEdit()->clear();
    // The author field keeps 12 characters and the name field keeps 64. Neither the author field
    // nor the code field takes input-method text.
    QTest::keyClicks(pane.authorEdit(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(pane.authorEdit()->text(), QStringLiteral("ABCDEFGHIJKL"));
    pane.nameEdit()->clear();
    QTest::keyClicks(pane.nameEdit(), QString(70, QLatin1Char('n')));
    EXPECT_EQ(pane.nameEdit()->text().size(), 64);
    EXPECT_FALSE(pane.authorEdit()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(pane.codeEdit()->testAttribute(Qt::WA_InputMethodEnabled));

    pane.codeEdit()->clear();
    pane.codeEdit()->setFocus();
    // The filter drops g, the space, the comma and the minus, and turns letters to upper case: "g
    // 1a,b:c-" gives "1AB:C".
    QTest::keyClicks(pane.codeEdit(), QStringLiteral("g 1a,b:c-"));
    EXPECT_EQ(pane.codeEdit()->toPlainText(), QStringLiteral("1AB:C"));

    // acceptsTyped is checked directly, case by case. Ctrl+x passes so that editing shortcuts
    // still work. Plain minus, comma and a non-ASCII character are refused; colon and F are
    // accepted.
    const struct {
        QChar character;
        Qt::KeyboardModifiers modifiers;
        bool accepted;
    } keys[] = {
        {QLatin1Char('-'), Qt::ShiftModifier, true},   {QLatin1Char('-'), Qt::NoModifier, false},
        {QLatin1Char('x'), Qt::ControlModifier, true}, {QLatin1Char(','), Qt::NoModifier, false},
        {QLatin1Char(':'), Qt::NoModifier, true},      {QLatin1Char('F'), Qt::NoModifier, true},
        {QChar(u'\u3042'), Qt::NoModifier, false},
    };
    for (const auto& key : keys)
        EXPECT_EQ(CCodeEdit::acceptsTyped(key.character, key.modifiers), key.accepted) << key.character.unicode();
}

// A stored code longer than any valid one is not put into the field (which would freeze
// the pane), and the field takes no paste that would make it that long.
TEST_F(PaneTest, CodesBeyondTheLimitAreNotLoadedOrPasted)
{
    // CodeLimit + 1 characters give the 65537 bytes that the message reports.
    const std::string huge(CCodeInputView::CodeLimit + 1, 'A');
    cheat(1)->code = huge;
    pane.SetNode(cheat(1), Gba);
    EXPECT_TRUE(pane.codeEdit()->toPlainText().isEmpty());
    EXPECT_FALSE(pane.codeEdit()->isEnabled());
    EXPECT_FALSE(pane.nameEdit()->isEnabled());
    // The name is still shown, but it cannot be edited.
    EXPECT_EQ(pane.nameEdit()->text(), QStringLiteral("Jump"));
    EXPECT_EQ(pane.messageArea()->toPlainText(),
              QStringLiteral("コードが長すぎるため（65537バイト）、ここでは編集できません。"));
    EXPECT_FALSE(pane.updateButton()->isEnabled());

    pane.SetNode(cheat(0), Gba);
    // Pasting CodeLimit characters into a field that already holds text would pass the limit, so
    // the paste is refused whole and the text is unchanged.
    QApplication::clipboard()->setText(QString(CCodeInputView::CodeLimit, QLatin1Char('b')));
    pane.codeEdit()->paste();
    EXPECT_EQ(pane.codeEdit()->toPlainText(), QStringLiteral("02000000:000000FE\n02000001:00000001"));
    // With everything selected, the paste replaces the text, and exactly CodeLimit characters fit.
    pane.codeEdit()->selectAll();
    pane.codeEdit()->paste();
    EXPECT_EQ(pane.codeEdit()->toPlainText().size(), CCodeInputView::CodeLimit);
}

// Screen readers hear each field by its label and the message area by its name; Tab
// passes the read-only message area by.
TEST(PaneNamesTest, FieldsAreNamedAndTheMessageAreaTakesNoTab)
{
    CCodeInputView pane;
    // Each field's accessible name is the text of its label.
    const std::pair<QWidget*, QString> named[] = {
        {pane.authorEdit(), QStringLiteral("コード作成者:")},
        {pane.nameEdit(), QStringLiteral("コード名:")},
        {pane.codeEdit(), QStringLiteral("コード:")},
    };
    for (const auto& [field, label] : named) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->text(QAccessible::Name), label);
    }
    // Apart from the code field, the pane has one other QPlainTextEdit: the message area.
    QList<QPlainTextEdit*> areas = pane.findChildren<QPlainTextEdit*>();
    areas.removeAll(pane.codeEdit());
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(areas.front()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(areas.front())->text(QAccessible::Name),
              QStringLiteral("メッセージ"));
}
