/*
 * Asks the user to pick a ROM, or none, for each title whose ROM is undecided. choices_ holds one
 * optional index into each title's candidates. The title list's current row drives showRomsOf(),
 * which rebuilds the ROM list with a skip row first and selects the stored choice. The ROM list's
 * current row drives choose(), which stores the choice and shows it in the title's choice column.
 * Row 0 of the ROM list is skip, and row n + 1 is candidate n.
 */
#include "RomChoiceDialog.h"

#include "QtText.h"
#include "Texts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int MinimumWidth = 720;
constexpr int ChoiceColumn = 2;

QTreeWidget* makeList(const QString& name, const QStringList& columns, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    // The first column stretches and the others fit their contents; the last section is not
    // stretched, so it also stays at its content width.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return list;
}

QLabel* labelFor(const QString& text, QTreeWidget* list, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(list);
    // A screen reader says the label without its key: "タイトル", not "タイトル(T):".
    static const QRegularExpression keyAndColon(QStringLiteral("\\(&.\\)|&|:$"));
    // The pattern drops a mnemonic group such as (&T), a lone &, and a trailing colon: "&Titles:"
    // becomes "Titles".
    list->setAccessibleName(QString(text).remove(keyAndColon));
    return label;
}

} // namespace

// choices_ is sized from titles_ after the move. Members are initialised in declaration order, so
// this relies on titles_ being declared first. Every title starts with no choice.
CRomChoiceDialog::CRomChoiceDialog(std::vector<model::UndecidedTitle> titles, QWidget* parent)
    : QDialog(parent), titles_(std::move(titles)), choices_(titles_.size()),
      titleList_(makeList(QStringLiteral("titles"), texts::romChoiceTitleColumns(), this)),
      romList_(makeList(QStringLiteral("roms"), texts::romChoiceRomColumns(), this))
{
    setWindowTitle(texts::romChoiceTitle());
    setMinimumWidth(MinimumWidth);
    auto* explanation = new QLabel(texts::romChoiceExplanation(), this);
    explanation->setWordWrap(true);
    for (const model::UndecidedTitle& title : titles_) {
        // Each title row shows its name, its cheat count and, in ChoiceColumn, skip until a ROM is
        // chosen.
        auto* row =
            new QTreeWidgetItem(titleList_, {toQString(title.title), QString::number(title.cheats), texts::skipRom()});
        QStringList files;
        for (const std::string& file : title.files)
            files << toQString(file);
        row->setToolTip(0, files.join(QLatin1Char('\n')));
    }
    connect(titleList_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { showRomsOf(titleList_->indexOfTopLevelItem(current)); });
    connect(romList_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { choose(romList_->indexOfTopLevelItem(current)); });
    // The first title is made current after the connections, so showRomsOf(0) fills the ROM list.
    // With no titles there is no item, and the ROM list stays empty.
    titleList_->setCurrentItem(titleList_->topLevelItem(0));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(labelFor(texts::romChoiceTitlesLabel(), titleList_, this));
    layout->addWidget(titleList_, 3);
    layout->addWidget(labelFor(texts::romChoiceRomsLabel(), romList_, this));
    layout->addWidget(romList_, 2);
    layout->addWidget(buttons);
}

// The ROM list of a title, its choice current ("skip" when it has none).
void CRomChoiceDialog::showRomsOf(int title)
{
    // Blocks the ROM list's signals, so clearing and reselecting the list does not run choose().
    const QSignalBlocker quiet(romList_);
    romList_->clear();
    if (title < 0)
        return;
    const model::UndecidedTitle& undecided = titles_[static_cast<std::size_t>(title)];
    new QTreeWidgetItem(romList_, {texts::skipRom(), QString(), QString()});
    for (const model::DatMatch& rom : undecided.candidates)
        new QTreeWidgetItem(romList_, {toQString(rom.name), toQString(rom.crc), toQString(rom.system)});
    const std::optional<std::size_t>& choice = choices_[static_cast<std::size_t>(title)];
    // A stored choice k selects row k + 1; no choice selects the skip row.
    romList_->setCurrentItem(romList_->topLevelItem(choice ? static_cast<int>(*choice) + 1 : 0));
}

void CRomChoiceDialog::choose(int romRow)
{
    QTreeWidgetItem* title = titleList_->currentItem();
    // With no current title or no current ROM row, the choice is left as it was.
    if (!title || romRow < 0)
        return;
    std::optional<std::size_t>& choice = choices_[static_cast<std::size_t>(titleList_->indexOfTopLevelItem(title))];
    // Row 0 clears the choice; row 3 stores candidate 2.
    choice = romRow == 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(romRow - 1));
    title->setText(ChoiceColumn, romList_->topLevelItem(romRow)->text(0));
}
