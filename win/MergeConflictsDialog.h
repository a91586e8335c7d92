#pragma once

#include "ThreeWayMerge.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

// The items both sides changed differently when a file changed on disk: a row each with
// the item, what it is here and what it is on disk. A checked row takes the disk's side;
// all rows start unchecked, keeping what is here.
class CMergeConflictsDlg : public QDialog {
public:
    CMergeConflictsDlg(const std::vector<model::MergeConflict>& conflicts, QWidget* parent = nullptr);

    // For each conflict, in order: whether the disk's side is taken.
    std::vector<bool> takeTheirs() const;
    QTreeWidget* list() const { return list_; }

private:
    void checkAll(bool theirs);

    QTreeWidget* list_;
};
