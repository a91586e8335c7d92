#pragma once

#include <QTreeView>

#include <functional>

class CodeTreeModel;

// The tree of games, versions and cheats. Items are reordered by dragging one onto a
// sibling (it lands before it, where a line marks the place); the Delete key asks for
// the delete command.
class CCodeTreeView : public QTreeView {
public:
    explicit CCodeTreeView(QWidget* parent = nullptr);

    void setCodeModel(CodeTreeModel* model);
    CodeTreeModel* codeModel() const { return model_; }

    // Called when the current item becomes selected: as the keys move the selection, and
    // after a mouse press, which makes the row current first and selects it next. A
    // current item that is not selected (Ctrl with an arrow key moves it so) is not.
    std::function<void(const QModelIndex& item)> itemSelected;
    std::function<void()> deleteRequested;

    // Expands every shown item that has items of its own. Unlike QTreeView::expandAll, an
    // item without children is left alone, so a file of millions of games without
    // versions costs one layout, not a persistent index per game.
    void expandAllParents();

    // Where the insertion line is drawn during a drag: across the top of the sibling the
    // item would land before; empty when no drop is possible.
    QRect insertionMark() const;

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // The platform's drag loop, during which the drag events arrive.
    virtual void runDrag(Qt::DropActions supportedActions);
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void expandParentsBelow(const QModelIndex& parent);
    void setDropTarget(const QModelIndex& target);

    CodeTreeModel* model_ = nullptr;
    QPersistentModelIndex dragged_;
    QPersistentModelIndex dropTarget_;
};
