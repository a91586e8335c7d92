#include "CodeTreeView.h"

#include "CodeTreeModel.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CCodeTreeView::CCodeTreeView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false); // the box Qt draws reads as "drop into"; we draw a line
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAutoScroll(true);
}

void CCodeTreeView::setCodeModel(CodeTreeModel* model)
{
    model_ = model;
    setModel(model);
    model_->isExpanded = [this](const QModelIndex& index) { return QTreeView::isExpanded(index); };
}

void CCodeTreeView::expandAllParents()
{
    // With a layout pending, expand() only records the item: the layout is done once.
    scheduleDelayedItemsLayout();
    expandParentsBelow(rootIndex());
}

void CCodeTreeView::expandParentsBelow(const QModelIndex& parent)
{
    const int rows = model()->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex item = model()->index(row, 0, parent);
        if (model()->hasChildren(item)) {
            expand(item);
            expandParentsBelow(item);
        }
    }
}

void CCodeTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (itemSelected && selected.contains(currentIndex()))
        itemSelected(currentIndex());
}

void CCodeTreeView::keyPressEvent(QKeyEvent* event)
{
    QTreeView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete && deleteRequested)
        deleteRequested();
}

// Getting the focus makes no row current (the item views' habit): after a rebuild
// nothing is chosen until the user chooses, and the first row stays selectable by a click.
void CCodeTreeView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

// A right click opens the context menu on the clicked item without selecting it.
void CCodeTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CCodeTreeView::startDrag(Qt::DropActions supportedActions)
{
    dragged_ = currentIndex();
    runDrag(supportedActions);
    dragged_ = QPersistentModelIndex();
    setDropTarget(QModelIndex());
}

void CCodeTreeView::runDrag(Qt::DropActions supportedActions)
{
    QTreeView::startDrag(supportedActions);
}

// Only a sibling of the item this view is dragging takes a drop (dragged_ is set only
// while our own drag runs, so nothing dragged in from elsewhere is taken).
void CCodeTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeView::dragMoveEvent(event);
    const QModelIndex target = indexAt(event->position().toPoint());
    const bool droppable = model_->isDropTarget(dragged_, target);
    if (droppable)
        event->acceptProposedAction();
    else
        event->ignore();
    setDropTarget(droppable ? target : QModelIndex());
}

void CCodeTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QTreeView::dragLeaveEvent(event);
    setDropTarget(QModelIndex());
}

void CCodeTreeView::setDropTarget(const QModelIndex& target)
{
    if (target == dropTarget_)
        return;
    viewport()->update(insertionMark());
    dropTarget_ = target;
    viewport()->update(insertionMark());
}

QRect CCodeTreeView::insertionMark() const
{
    if (!dropTarget_.isValid())
        return {};
    const QRect row = visualRect(dropTarget_);
    constexpr int Thickness = 2;
    return {row.left(), row.top() - Thickness / 2, viewport()->width() - row.left(), Thickness};
}

void CCodeTreeView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (dropTarget_.isValid())
        QPainter(viewport()).fillRect(insertionMark(), palette().color(QPalette::Text));
}

// The model turns the drop into an undoable move; reporting a copy keeps the view from
// removing the dragged rows itself.
void CCodeTreeView::dropEvent(QDropEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    if (model_->isDropTarget(dragged_, target)
        && model_->dropMimeData(event->mimeData(), Qt::MoveAction, -1, -1, target)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    setDropTarget(QModelIndex());
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}
