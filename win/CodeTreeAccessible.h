#pragma once

#include <QAccessibleWidget>
#include <QHash>

class CCodeTreeView;

// What assistive technologies see of the tree view: a tree whose children are the rows it
// shows, top to bottom, each with its label and whether it is selected, open or closed.
// A row's interface is made when first asked for and forgotten when the rows change.
class CodeTreeAccessible : public QAccessibleWidget {
public:
    explicit CodeTreeAccessible(CCodeTreeView* view);
    ~CodeTreeAccessible() override;

    // Makes every tree view answer with this interface.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    CCodeTreeView* view() const;
    void forgetRows() const;

    // The rows made so far, as the view showed them at that version of its rows.
    mutable QHash<int, QAccessible::Id> rows_;
    mutable unsigned rowsVersion_ = 0;
};
