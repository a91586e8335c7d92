/*
 * Shows a merge's conflicts as checkable rows and reports per row whether the disk's side was
 * chosen. Rows are added in the order of the conflicts vector, so takeTheirs returns one flag per
 * conflict at the matching index. The two extra buttons check or clear every row at once; OK and
 * Cancel close the dialog through accept and reject.
 */
#include "MergeConflictsDialog.h"

#include "QtText.h"
#include "Texts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int MinimumWidth = 560;

// What one side holds of the item, in a line.
QString sideText(const model::MergeConflict& conflict, const model::Node::Ptr& side)
{
    // A null side means that side removed the item.
    if (!side)
        return texts::removedSide();
    switch (conflict.kind) {
    case model::MergeConflict::Kind::Cheat: {
        QString code = toQString(side->code.str());
        // Line breaks in a multi-line code become spaces, so the whole code fits in one row.
        code.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return toQString(side->displayText()) + QStringLiteral(" = ") + code;
    }
    case model::MergeConflict::Kind::Version:
        // A version is shown with how many children it has on that side.
        return texts::versionSide(toQString(side->displayText()), static_cast<int>(side->children().size()));
    case model::MergeConflict::Kind::Place: return texts::placeSide(toQString(side->title.str()));
    }
    // Reached only for a kind the switch does not list.
    return QString();
}

} // namespace

CMergeConflictsDlg::CMergeConflictsDlg(const std::vector<model::MergeConflict>& conflicts, QWidget* parent)
    : QDialog(parent), list_(new QTreeWidget(this))
{
    setWindowTitle(texts::mergeConflictsTitle());
    setMinimumWidth(MinimumWidth);
    auto* explanation = new QLabel(texts::mergeConflictsExplanation(), this);
    explanation->setWordWrap(true);
    list_->setObjectName(QStringLiteral("conflicts"));
    list_->setAccessibleName(texts::mergeConflictsTitle());
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels(texts::mergeConflictsColumns());
    for (const model::MergeConflict& conflict : conflicts) {
        auto* row = new QTreeWidgetItem(
            list_, {toQString(conflict.path), sideText(conflict, conflict.ours), sideText(conflict, conflict.theirs)});
        // Unchecked keeps this side's version of the item.
        row->setCheckState(0, Qt::Unchecked);
        // The path is also a tooltip, since the column can be narrower than the path.
        row->setToolTip(0, row->text(0));
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->setCurrentItem(list_->topLevelItem(0));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* allMine = buttons->addButton(texts::keepAllMineButton(), QDialogButtonBox::ActionRole);
    QPushButton* allTheirs = buttons->addButton(texts::takeAllTheirsButton(), QDialogButtonBox::ActionRole);
    // Without auto-default, Enter goes to OK, which is made the default below, and not to a
    // check-all button.
    allMine->setAutoDefault(false);
    allTheirs->setAutoDefault(false);
    connect(allMine, &QPushButton::clicked, this, [this] { checkAll(false); });
    connect(allTheirs, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

std::vector<bool> CMergeConflictsDlg::takeTheirs() const
{
    std::vector<bool> chosen;
    // Row i stands for conflicts[i], since the constructor appended rows in that order.
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        chosen.push_back(list_->topLevelItem(row)->checkState(0) == Qt::Checked);
    return chosen;
}

void CMergeConflictsDlg::checkAll(bool theirs)
{
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        list_->topLevelItem(row)->setCheckState(0, theirs ? Qt::Checked : Qt::Unchecked);
}
