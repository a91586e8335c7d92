#pragma once

#include "TreeRows.h"

#include <QAbstractItemView>
#include <QBasicTimer>
#include <QElapsedTimer>

#include <functional>

class CodeTreeModel;

// The tree of games, versions and cheats. Items are reordered by dragging one onto a
// sibling (it lands before it, where a line marks the place); the Delete key asks for
// the delete command.
//
// Rows have one height and the view keeps nothing per row, only its expanded items
// (TreeRows): showing the last of ten million games costs what showing the first does.
// Keys and clicks are those of a tree: arrows, Home, End, the page keys, + - and * on
// the current item, a click on an item's arrow or a double click to open or close it.
class CCodeTreeView : public QAbstractItemView {
    Q_OBJECT

public:
    explicit CCodeTreeView(QWidget* parent = nullptr);

    void setCodeModel(CodeTreeModel* model);

    bool isExpanded(const QModelIndex& index) const;
    void setExpanded(const QModelIndex& index, bool expanded);
    void expand(const QModelIndex& index) { setExpanded(index, true); }
    void collapse(const QModelIndex& index) { setExpanded(index, false); }
    // Expands every item that has items of its own (an item without any stays as it is).
    void expandAll();
    void collapseAll();
    // What is open: every item with items of its own but `toggled` when `allOpen`, else
    // just `toggled`.
    bool allExpanded() const { return rows_.allExpanded(); }
    QModelIndexList toggledItems() const { return rows_.exceptions(); }
    void setExpansion(bool allOpen, const QModelIndexList& toggled);

    // The rows shown, top to bottom, whatever the scroll position.
    int shownRowCount() const { return rows_.count(); }
    QModelIndex indexAtShownRow(int row) const { return rows_.indexAt(row); }
    int shownRowOf(const QModelIndex& index) const { return rows_.rowOf(index); }
    // Counts the changes of the rows shown (an item opened or closed, rows added or removed).
    unsigned shownRowsVersion() const { return shownRowsVersion_; }

    // Where the insertion line is drawn during a drag: across the top of the sibling the
    // item would land before; empty when no drop is possible.
    QRect insertionMark() const;
    // The picture a drag shows: the item's icon and label, small and translucent, placed
    // beside the cursor (at `dragImageOffset`) so that it never hides the insertion line,
    // below the cursor or, where that would leave the view, above it.
    QPixmap dragImage(const QModelIndex& index) const;
    static QPoint dragImageOffset();
    QPoint dragHotSpot(const QModelIndex& index, const QSize& picture) const;

    // While a drag is near the top or bottom edge, the view scrolls one row a tick, at a
    // pace the eye can follow.
    static constexpr int DragScrollInterval = 150; // milliseconds
    bool isDragScrolling() const { return dragScroll_.isActive(); }

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void keyboardSearch(const QString& search) override;
    void reset() override;

signals:
    // The current item became selected: as the keys move the selection, and after a mouse
    // press, which makes the row current first and selects it next. A current item that
    // is not selected (Ctrl with an arrow key moves it so) is not.
    void itemSelected(const QModelIndex& item);
    void deleteRequested();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // The platform's drag loop, during which the drag events arrive.
    virtual void runDrag(Qt::DropActions supportedActions);
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // One tick of the scrolling near an edge during a drag.
    void stepDragScroll();
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void measureRowHeight();
    bool moveCurrentOutOfSight(const QModelIndex& closing);
    void rowsChanged();
    void shapeChanged();
    void collectParents(const QModelIndex& below, QModelIndexList& parents) const;
    void expandWithDescendants(const QModelIndex& index);
    void expandParentsBelow(const QModelIndex& below, QModelIndexList parents);
    int indentation() const;
    int firstRow() const;
    int rowsPerPage() const;
    QRect rowRect(int row) const;
    QRect arrowRect(const QModelIndex& index, const QRect& row) const;
    bool isOnArrow(const QPoint& point) const;
    void drawRow(QPainter& painter, int row) const;
    void setDropTarget(const QModelIndex& target);
    void updateDropTarget(const QPoint& position);
    void scrollWhileDragging(const QPoint& position);
    void stopDragScroll();
    bool isLabelCut(const QModelIndex& index) const;

    CodeTreeModel* model_ = nullptr;
    TreeRows rows_;
    int rowHeight_ = 1;
    unsigned shownRowsVersion_ = 0;
    QString typed_;
    QElapsedTimer lastTyped_;
    QPersistentModelIndex dragged_;
    QPersistentModelIndex dropTarget_;
    QBasicTimer dragScroll_;
    int dragScrollStep_ = 0; // rows a tick: -1 up, 1 down
    QPoint dragPosition_;
};
