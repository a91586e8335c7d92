#include "CodeTreeView.h"

#include "CodeTreeModel.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

CCodeTreeView::CCodeTreeView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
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

void CCodeTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (currentItemChanged)
        currentItemChanged(current, previous);
}

void CCodeTreeView::keyPressEvent(QKeyEvent* event)
{
    QTreeView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete && deleteRequested)
        deleteRequested();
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
    QTreeView::startDrag(supportedActions);
    dragged_ = QPersistentModelIndex();
}

// Only a sibling of the dragged item takes a drop.
void CCodeTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeView::dragMoveEvent(event);
    const QModelIndex target = indexAt(event->position().toPoint());
    if (event->source() == this && model_->isDropTarget(dragged_, target))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The model turns the drop into an undoable move; reporting a copy keeps the view from
// removing the dragged rows itself.
void CCodeTreeView::dropEvent(QDropEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    if (event->source() == this && model_->dropMimeData(event->mimeData(), Qt::MoveAction, -1, -1, target)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}
