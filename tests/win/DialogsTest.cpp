/*
 * Builds the editor's dialogs and the widget prompter on their own, without a main frame. Field
 * limits, trimming and change rules are checked, then the console choice, the cursor and parent
 * while a dialog is shown, the About box's measurements and the texts of the standard buttons.
 * Dialogs that edit values get accept() called directly and are judged by result() and their
 * public fields. Modal boxes are answered from a zero-delay timer, which fires inside the box's
 * event loop, inspects the active modal widget and closes or rejects it.
 */
#include "ApplicationStyle.h"
#include "Dialogs.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"
#include "WaitCursor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Finds a line edit by object name. findChild returns null when the dialog has none of that name.
QLineEdit* field(QDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

} // namespace

TEST(DialogsTest, GameTitleIsTrimmedAndMustChange)
{
    struct Case {
        std::string initial;
        QString typed;
        int result;
        std::string title;
        QString message;
    };
    // ASCII spaces and a tab are trimmed, while the ideographic space U+3000 is kept. A title
    // equal to the initial one after trimming rejects, and a new one accepts. No case shows a
    // message.
    const Case cases[] = {
        {"", QStringLiteral("  Race \t"), QDialog::Accepted, "Race", {}},
        {"", QStringLiteral("\u3000Race\u3000"), QDialog::Accepted, "\u3000Race\u3000", {}},
        {"Race", QStringLiteral(" Race "), QDialog::Rejected, "Race", {}},
        {"Race", QStringLiteral("Rally"), QDialog::Accepted, "Rally", {}},
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        CEditGameDlg dialog(prompter, QStringLiteral("ゲームの編集"), c.initial);
        EXPECT_EQ(field(dialog, "title")->text().toStdString(), c.initial);
        field(dialog, "title")->setText(c.typed);
        dialog.accept();
        EXPECT_EQ(dialog.result(), c.result) << c.typed.toStdString();
        EXPECT_EQ(dialog.title, c.title);
        EXPECT_TRUE(prompter.messages.isEmpty());
    }
}

TEST(DialogsTest, EmptyTitleOrCrcKeepsTheDialogOpen)
{
    ScriptedPrompter prompter;
    CEditGameDlg game(prompter, QStringLiteral("ゲームの追加"));
    field(game, "title")->setText(QStringLiteral("   "));
    // -1 is a value accept() would not set. If it is still there, the dialog neither accepted nor
    // rejected and stays open.
    game.setResult(-1);
    game.accept();
    EXPECT_EQ(game.result(), -1);
    CEditVersionDlg version(prompter, QStringLiteral("CRCを追加"));
    field(version, "crc")->setText(QStringLiteral(" "));
    version.setResult(-1);
    version.accept();
    EXPECT_EQ(version.result(), -1);
    EXPECT_EQ(prompter.messages,
              QStringList({QStringLiteral("|タイトルは空にできません。"), QStringLiteral("|CRCは空にできません。")}));
    // Both refusals are shown as information, not as warnings.
    EXPECT_EQ(prompter.icons.front(), QMessageBox::Information);
}

TEST(DialogsTest, VersionFieldsLimitsAndChangeRule)
{
    ScriptedPrompter prompter;
    auto node = model::makeVersion("1A2B3C4D", "(J)");
    CEditVersionDlg dialog(prompter, QStringLiteral("CRCを編集"), node);
    EXPECT_EQ(field(dialog, "crc")->text(), QStringLiteral("1A2B3C4D"));
    EXPECT_EQ(field(dialog, "region")->text(), QStringLiteral("(J)"));

    field(dialog, "crc")->clear();
    // The CRC field upper-cases and keeps 8 characters, so abcdef0123 becomes ABCDEF01. The region
    // field stops at 12 characters.
    QTest::keyClicks(field(dialog, "crc"), QStringLiteral("abcdef0123"));
    EXPECT_EQ(field(dialog, "crc")->text(), QStringLiteral("ABCDEF01"));
    field(dialog, "region")->clear();
    QTest::keyClicks(field(dialog, "region"), QStringLiteral("Europe and more"));
    EXPECT_EQ(field(dialog, "region")->text().size(), 12);

    field(dialog, "crc")->setText(QStringLiteral("1A2B3C4D"));
    field(dialog, "region")->setText(QStringLiteral(" (J) "));
    // The same CRC, with a region equal to (J) after trimming, is no change, so accept() rejects.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    CEditVersionDlg regionOnly(prompter, QStringLiteral("CRCを編集"), node);
    field(regionOnly, "region")->setText(QStringLiteral("(E)"));
    regionOnly.accept();
    // A change of region alone is accepted, and the unchanged CRC is still reported.
    EXPECT_EQ(regionOnly.result(), QDialog::Accepted);
    EXPECT_EQ(regionOnly.crc, "1A2B3C4D");
    EXPECT_EQ(regionOnly.region, "(E)");
}

TEST(DialogsTest, ConsoleChoiceOffersTheGuess)
{
    // The argument is the preselected console, and accepting without a change returns it.
    CSelectHardwareDlg dialog(4);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("XMLファイルを開く"));
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("console"));
    ASSERT_EQ(list->count(), 7);
    EXPECT_EQ(list->itemText(0), QStringLiteral("ファミコン/Nintendo Entertainment System"));
    dialog.accept();
    EXPECT_EQ(dialog.index, 4);
    list->setCurrentIndex(6);
    dialog.accept();
    EXPECT_EQ(dialog.index, 6);
}

// A message box asked while the wait cursor is up shows the normal cursor until it is
// answered; the wait cursor comes back after.
TEST(DialogsTest, PromptsShowTheNormalCursorOverAWaitCursor)
{
    QWidget owner;
    WidgetPrompter prompter(&owner);
    // A wait cursor is held for the rest of the test. The timer reads the cursor while the box is
    // up.
    const WaitCursor wait;
    Qt::CursorShape whileAsked = Qt::WaitCursor;
    QTimer::singleShot(0, [&] {
        whileAsked = QApplication::overrideCursor()->shape();
        QApplication::activeModalWidget()->close();
    });
    prompter.message(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("?"), QMessageBox::Ok, QString(),
                     QMessageBox::NoButton);
    // The box shows the arrow cursor, and the wait cursor is back once the box is closed.
    EXPECT_EQ(whileAsked, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

// A dialog made without a parent opens over the prompter's window, as a dialog still; one
// with a parent keeps it.
TEST(DialogsTest, DialogsOpenOverTheEditorsWindow)
{
    QWidget owner;
    QWidget other;
    WidgetPrompter prompter(&owner);
    QDialog orphan;
    QDialog owned(&other);
    // runDialog on a dialog without a parent shows it under the prompter's owner. One with a
    // parent keeps that parent, and either way it is a window of its own.
    for (QDialog* dialog : {&orphan, &owned}) {
        QWidget* parentWhileShown = nullptr;
        bool isWindow = false;
        QTimer::singleShot(0, [&] {
            parentWhileShown = QApplication::activeModalWidget()->parentWidget();
            isWindow = QApplication::activeModalWidget()->isWindow();
            QApplication::activeModalWidget()->close();
        });
        EXPECT_EQ(prompter.runDialog(*dialog), QDialog::Rejected);
        EXPECT_EQ(parentWhileShown, dialog == &orphan ? &owner : &other);
        EXPECT_TRUE(isWindow);
    }
}

// The About box measures 244 × 102 dialog units, with the name inside a frame of 178 × 88,
// and is wide enough for its caption. In a fixed font whose letters are 8 pixels wide and
// whose lines are 24 high, a unit is 2 pixels wide and 3 high.
TEST(DialogsTest, AboutBoxHasItsProportionsAndFrame)
{
    const QFont applicationFont = QApplication::font();
    // A monospaced font at 16 pixels gives the 8-pixel advance and 24-pixel height asserted below.
    // It is set only while the box is built and keeps the box's font after the application font is
    // restored.
    QFont fixed(QStringLiteral("Noto Sans Mono CJK JP"));
    fixed.setPixelSize(16);
    QApplication::setFont(fixed);
    CAboutDlg about;
    QApplication::setFont(applicationFont);
    const QFontMetrics metrics(about.font());
    ASSERT_EQ(metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
              52 * 8);
    ASSERT_EQ(metrics.height(), 24);
    // 244 units × 2 pixels is 488 wide, and 102 × 3 is 306 high. The frame's 178 × 88 units give
    // 356 × 264.
    EXPECT_EQ(about.size(), QSize(488, 306));
    auto* frame = about.findChild<QGroupBox*>();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSize(356, 264));
    QStringList texts;
    for (auto* label : frame->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Quillet v1.0")));
    // The box is more than twice as wide as its caption in this font.
    EXPECT_GT(about.width(), metrics.horizontalAdvance(about.windowTitle()) * 2);
}

// Qt's own texts are Japanese: a real message box asked through the prompter has
// Japanese buttons.
TEST(DialogsTest, StandardButtonsAreJapanese)
{
    applyApplicationStyle(model::Language::Japanese);
    QWidget owner;
    WidgetPrompter prompter(&owner);
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // Mnemonic ampersands are removed before comparing.
        for (QAbstractButton* button : box->buttons())
            buttons << button->text().remove(QLatin1Char('&'));
        box->reject();
    });
    prompter.message(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("?"),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QString(), QMessageBox::NoButton);
    // Both lists are sorted, because the order of buttons in a message box depends on the
    // platform's layout.
    buttons.sort();
    QStringList expected{QStringLiteral("はい(Y)"), QStringLiteral("いいえ(N)"), QStringLiteral("キャンセル")};
    expected.sort();
    EXPECT_EQ(buttons, expected);
}
