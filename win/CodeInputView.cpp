/*
 * Shows one node in three fields: author, name and code. Every user edit runs Validate, which
 * checks for a duplicate in the parent and asks the console's validator about the code. Apply
 * sends an edited shallow copy through applyRequested and leaves the model alone. SetNode and
 * Reload reset the fields, the buttons and the message. The message colour follows the Update
 * button's enabled state, so buttons must be set before setMessage.
 */
#include "CodeInputView.h"

#include "CodeEdit.h"
#include "CodeText.h"
#include "CodeValidator.h"
#include "QtText.h"
#include "Texts.h"
#include "UiText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vector>

namespace {

const QColor MessageBackground(254, 251, 236);
const QColor AcceptedText(96, 172, 57);
const QColor RejectedText(215, 55, 55);

} // namespace

CCodeInputView::CCodeInputView(QWidget* parent)
    : QWidget(parent), authorEdit_(new QLineEdit(this)), nameEdit_(new QLineEdit(this)), codeEdit_(new CCodeEdit(this)),
      messageArea_(new QPlainTextEdit(this)), revertButton_(new QPushButton(ui("元に戻す"), this)),
      updateButton_(new QPushButton(ui("更新"), this))
{
    authorEdit_->setMaxLength(AuthorLimit);
    nameEdit_->setMaxLength(NameLimit);
    codeEdit_->maxLength = CodeLimit;
    // Author and code are typed directly; only the name goes through the input method.
    authorEdit_->setAttribute(Qt::WA_InputMethodEnabled, false);
    codeEdit_->setAttribute(Qt::WA_InputMethodEnabled, false);
    QFont codeFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    codeFont.setPointSize(9);
    codeEdit_->setFont(codeFont);
    codeEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    codeEdit_->setTabChangesFocus(true);
    messageArea_->setReadOnly(true);
    // The message area is at most four text lines high.
    messageArea_->setMaximumHeight(fontMetrics().lineSpacing() * 4);
    // Read only, and read out by its name: no stop for Tab.
    messageArea_->setFocusPolicy(Qt::NoFocus);
    messageArea_->setAccessibleName(ui("メッセージ"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(revertButton_);
    buttons->addWidget(updateButton_);
    auto* layout = new QVBoxLayout(this);
    // Each label names its field, for screen readers too.
    const auto addLabelled = [this, layout](const QString& text, QWidget* field, int stretch) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field, stretch);
    };
    addLabelled(ui("コード作成者:"), authorEdit_, 0);
    addLabelled(ui("コード名:"), nameEdit_, 0);
    addLabelled(ui("コード:"), codeEdit_, 1);
    layout->addWidget(messageArea_);
    layout->addLayout(buttons);

    // textEdited fires only for user edits. QPlainTextEdit's textChanged also fires for
    // program-set text, which is why setFieldTexts blocks only codeEdit_.
    connect(authorEdit_, &QLineEdit::textEdited, this, &CCodeInputView::onUserEdit);
    connect(nameEdit_, &QLineEdit::textEdited, this, &CCodeInputView::onUserEdit);
    connect(codeEdit_, &QPlainTextEdit::textChanged, this, &CCodeInputView::onUserEdit);
    connect(updateButton_, &QPushButton::clicked, this, &CCodeInputView::onUpdate);
    connect(revertButton_, &QPushButton::clicked, this, &CCodeInputView::Reload);
    // With no node yet, the fields start empty and disabled.
    Reload();
}

bool CCodeInputView::showsCheat() const
{
    return node_ && node_->type == model::NodeType::Cheat;
}

void CCodeInputView::SetNode(const model::Node::Ptr& node, model::Hardware console)
{
    modified_ = false;
    node_ = node;
    console_ = console;
    Reload();
}

void CCodeInputView::Reload()
{
    modified_ = false;
    revertButton_->setEnabled(false);
    updateButton_->setEnabled(false);
    setMessage(QString());
    const bool cheat = showsCheat();
    // A stored code longer than CodeLimit stays out of the field; the fields are disabled and only
    // its size is reported.
    const bool tooLong = cheat && node_->code.size() > static_cast<std::size_t>(CodeLimit);
    if (tooLong) {
        setFieldTexts(toQString(node_->hacker), toQString(node_->title), QString());
        setMessage(texts::codeTooLong(node_->code.size()));
    } else if (cheat) {
        const std::string code = model::codeLines(node_->code);
        setFieldTexts(toQString(node_->hacker), toQString(node_->title), toQString(code));
        // A stored code that is wrong for the console (pasted from another, say) says so.
        const auto validator = model::makeValidator(console_);
        if (!validator->validate(code))
            setMessage(toQString(validator->message));
    } else {
        setFieldTexts(QString(), QString(), QString());
    }
    // Fields take input only for a cheat whose code fits the field.
    for (QWidget* field :
         {static_cast<QWidget*>(authorEdit_), static_cast<QWidget*>(nameEdit_), static_cast<QWidget*>(codeEdit_)})
        field->setEnabled(cheat && !tooLong);
}

// Texts set by the program are not user edits: no live check.
void CCodeInputView::setFieldTexts(const QString& author, const QString& name, const QString& code)
{
    // Without the blocker, setPlainText would emit textChanged and mark the pane as modified.
    const QSignalBlocker blockCode(codeEdit_);
    authorEdit_->setText(author);
    nameEdit_->setText(name);
    codeEdit_->setPlainText(code);
}

void CCodeInputView::onUserEdit()
{
    if (!showsCheat())
        return;
    modified_ = true;
    revertButton_->setEnabled(true);
    const ValidationResult result = Validate();
    // The button must be updated before setMessage, which takes its green or red colour from this
    // state.
    updateButton_->setEnabled(result.ok);
    setMessage(result.message);
}

ValidationResult CCodeInputView::Validate()
{
    if (!showsCheat())
        return {};
    const std::string author = toUtf8(authorEdit_->text());
    const std::string name = toUtf8(nameEdit_->text());
    // The duplicate search runs only when the name or author differs from the stored one, so a
    // cheat never clashes with itself. With no live parent, the search is skipped.
    if (name != node_->title || author != node_->hacker) {
        const model::Node::Ptr version = node_->parent().lock();
        if (version && version->findCheat(name, author))
            return {false, texts::duplicateCheat()};
    }
    const auto validator = model::makeValidator(console_);
    if (validator->validate(toUtf8(codeEdit_->toPlainText()))) {
        // Apply calls Validate just before it builds the copy, so the format it stores comes from
        // this same check.
        lastFormat_ = validator->format;
        return {true, texts::validCode()};
    }
    return {false, toQString(validator->message)};
}

ValidationResult CCodeInputView::Apply()
{
    const ValidationResult result = Validate();
    if (!result.ok)
        return result;
    model::Node::Ptr edited = node_->shallowCopy();
    edited->code = model::storedCode(toUtf8(codeEdit_->toPlainText()));
    edited->format = lastFormat_;
    edited->hacker = toUtf8(authorEdit_->text());
    edited->title = toUtf8(nameEdit_->text());
    // A local copy keeps the `shown` argument fixed even if a slot calls SetNode and replaces
    // node_ during the emit.
    const model::Node::Ptr shown = node_;
    emit applyRequested(shown, edited);
    modified_ = false;
    return result;
}

void CCodeInputView::onUpdate()
{
    // After a failed apply, the buttons and the message from the last edit stay as they were.
    if (!Apply().ok)
        return;
    updateButton_->setEnabled(false);
    revertButton_->setEnabled(false);
}

// Green while the input can be applied, red otherwise.
void CCodeInputView::setMessage(const QString& message)
{
    QPalette palette = messageArea_->palette();
    palette.setColor(QPalette::Base, MessageBackground);
    palette.setColor(QPalette::Text, updateButton_->isEnabled() ? AcceptedText : RejectedText);
    messageArea_->setPalette(palette);
    messageArea_->setPlainText(message);
}

bool CCodeInputView::focusFirstField()
{
    // Tries the fields in their on-screen order.
    for (QWidget* field :
         {static_cast<QWidget*>(authorEdit_), static_cast<QWidget*>(nameEdit_), static_cast<QWidget*>(codeEdit_)}) {
        if (field->isEnabled()) {
            field->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}
