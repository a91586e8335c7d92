/*
 * Builds the editor's small dialogs: a game title, a version's CRC and region, a console choice,
 * and the about box. The edit dialogs read the typed text trimmed and as UTF-8, keep the dialog
 * open with a message while a required field is empty, and close as rejected when nothing changed.
 * A caller therefore reads the public result fields only after an accepted exec.
 */
#include "Dialogs.h"

#include "CodeText.h"
#include "Prompter.h"
#include "QtText.h"
#include "QuilletVersion.h"
#include "Texts.h"
#include "UiText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// A size given in the dialog units of the dialog's font, as these dialogs are laid out: a
// quarter of the average width of the Latin letters, an eighth of the line height.
QSize dialogUnits(const QWidget& dialog, int width, int height)
{
    // Worked example: if the 52 letters advance 364 pixels, a letter is 7 wide and 178 units give
    // qRound(178 * 7 / 4) = 312; with a line height of 16, 88 units give 88 * 16 / 8 = 176, by
    // integer division.
    const QFontMetrics metrics(dialog.font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double letterWidth = double(metrics.horizontalAdvance(letters)) / letters.size();
    return {qRound(width * letterWidth / 4), height * metrics.height() / 8};
}

// The most characters the CRC field takes; typing stops there.
constexpr int CrcLimit = 8;
constexpr int RegionLimit = 12;

// The buttons belong to the dialog. OK reaches the dialog's accept through a virtual call, so a
// subclass's override, with its checks, runs first.
QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts::cancelButton());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Shows typed letters as capitals, like an upper-case edit control.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Rewrites the text in place and accepts anything, so it changes only the case and never
        // refuses a character.
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

std::string trimmedInput(const QString& text)
{
    // Copying into a std::string makes the result own its characters, so it outlives the temporary
    // UTF-8 conversion.
    return std::string(model::trimmedLine(toUtf8(text)));
}

CEditGameDlg::CEditGameDlg(Prompter& prompter, const QString& caption, const std::string& initialTitle, QWidget* parent)
    : QDialog(parent), title(initialTitle), prompter_(prompter), titleEdit_(new QLineEdit(this))
{
    setWindowTitle(caption);
    // The object name lets the field be looked up with findChild.
    titleEdit_->setObjectName(QStringLiteral("title"));
    titleEdit_->setText(toQString(title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ui("タイトル"), this));
    layout->addWidget(titleEdit_);
    layout->addWidget(okCancelButtons(this));
    titleEdit_->setFocus();
}

void CEditGameDlg::accept()
{
    const std::string entered = trimmedInput(titleEdit_->text());
    // Returning without closing leaves the dialog open for another try.
    if (entered.empty()) {
        prompter_.message(QMessageBox::Information, QString(), ui("タイトルは空にできません。"));
        return;
    }
    // The same title as before closes the dialog as rejected, so the caller sees no change to
    // apply.
    if (entered == title) {
        reject();
        return;
    }
    title = entered;
    QDialog::accept();
}

CEditVersionDlg::CEditVersionDlg(Prompter& prompter, const QString& caption, model::Node::Ptr node, QWidget* parent)
    : QDialog(parent), node(std::move(node)), prompter_(prompter), crcEdit_(new QLineEdit(this)),
      regionEdit_(new QLineEdit(this))
{
    setWindowTitle(caption);
    crcEdit_->setObjectName(QStringLiteral("crc"));
    regionEdit_->setObjectName(QStringLiteral("region"));
    crcEdit_->setMaxLength(CrcLimit);
    crcEdit_->setValidator(new UpperCaseValidator(crcEdit_));
    regionEdit_->setMaxLength(RegionLimit);
    // A null node means a new version, and both fields start empty; otherwise the region field
    // shows the node's title.
    if (this->node) {
        crcEdit_->setText(toQString(this->node->crc));
        regionEdit_->setText(toQString(this->node->title));
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&CRC"), crcEdit_);
    form->addRow(ui("リージョン"), regionEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
    crcEdit_->setFocus();
}

void CEditVersionDlg::accept()
{
    const std::string enteredCrc = trimmedInput(crcEdit_->text());
    const std::string enteredRegion = trimmedInput(regionEdit_->text());
    if (enteredCrc.empty()) {
        prompter_.message(QMessageBox::Information, QString(), ui("CRCは空にできません。"));
        return;
    }
    // Only an existing node can be unchanged; with a null node, any non-empty CRC is accepted. The
    // region may be empty.
    if (node && enteredCrc == node->crc && enteredRegion == node->title) {
        reject();
        return;
    }
    crc = enteredCrc;
    region = enteredRegion;
    QDialog::accept();
}

CSelectHardwareDlg::CSelectHardwareDlg(model::Hardware index, QWidget* parent)
    : QDialog(parent), index(index), list_(new QComboBox(this))
{
    setWindowTitle(ui("XMLファイルを開く"));
    list_->setObjectName(QStringLiteral("console"));
    // The names are added in the order of HardwareDisplayNames, so a list row is the console's
    // number, which both setCurrentIndex below and accept rely on.
    for (const char* name : model::HardwareDisplayNames)
        list_->addItem(ui(name));
    list_->setCurrentIndex(index);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ui("このファイルのコードタイプを選択して下さい。"), this));
    layout->addWidget(list_);
    layout->addWidget(okCancelButtons(this));
}

void CSelectHardwareDlg::accept()
{
    // Only OK writes back the choice; Cancel leaves index as it was given.
    index = list_->currentIndex();
    QDialog::accept();
}

// 244 × 102 units: a frame of 178 × 88 holding the icon and the name, OK beside it at
// the bottom.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ui("バージョン情報 Quillet"));
    auto* frame = new QGroupBox(this);
    frame->setFixedSize(dialogUnits(*this, 178, 88));
    auto* icon = new QLabel(frame);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/quillet.svg")).pixmap(32, 32));
    icon->setAlignment(Qt::AlignCenter);
    // QStringLiteral needs a string literal, so the version macro must expand to one.
    auto* text = new QLabel(QStringLiteral("Quillet v") + QStringLiteral(QUILLET_SHORT_VERSION), frame);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(icon);
    inFrame->addWidget(text);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setFixedSize(dialogUnits(*this, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The stretch above pushes OK to the bottom of its column.
    auto* side = new QVBoxLayout;
    side->addStretch();
    side->addWidget(ok);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(side);
    // Fixed after the layout is built, so the dialog cannot be resized.
    setFixedSize(dialogUnits(*this, 244, 102));
}
