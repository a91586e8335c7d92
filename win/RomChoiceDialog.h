#pragma once

#include "RetroArchImport.h"

#include <QDialog>

#include <optional>
#include <vector>

class QTreeWidget;

// The titles of RetroArch cheat files that no rule gives exactly one ROM, each with the
// DAT ROMs it may be: the user picks one ROM per title or leaves the title skipped, as
// every title starts. The titles are listed first; beside them the ROMs of the current
// title, "skip" first.
class CRomChoiceDialog : public QDialog {
public:
    CRomChoiceDialog(std::vector<model::UndecidedTitle> titles, QWidget* parent = nullptr);

    // For each title, in order: the index of its chosen candidate, or none.
    const std::vector<std::optional<std::size_t>>& choices() const { return choices_; }
    QTreeWidget* titleList() const { return titleList_; }
    QTreeWidget* romList() const { return romList_; }

private:
    void showRomsOf(int title);
    void choose(int romRow);

    std::vector<model::UndecidedTitle> titles_;
    std::vector<std::optional<std::size_t>> choices_;
    QTreeWidget* titleList_;
    QTreeWidget* romList_;
};
