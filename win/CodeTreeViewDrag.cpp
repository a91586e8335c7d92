// The view's side of moving an item by dragging it onto a sibling: the drag with its
// small picture, the insertion line while it moves, and the drop that the model turns into
// an undoable move.
#include "CodeTreeView.h"

#include "CodeTreeModel.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionViewItem>

void CCodeTreeView::startDrag(Qt::DropActions supportedActions)
{
    dragged_ = currentIndex();
    runDrag(supportedActions);
    dragged_ = QPersistentModelIndex();
    setDropTarget(QModelIndex());
}

void CCodeTreeView::runDrag(Qt::DropActions supportedActions)
{
    QMimeData* data = model()->mimeData({dragged_});
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(dragImage(dragged_));
    drag->setHotSpot(-dragImageOffset());
    drag->exec(supportedActions, defaultDropAction());
}

QPoint CCodeTreeView::dragImageOffset()
{
    return {16, 12};
}

QPixmap CCodeTreeView::dragImage(const QModelIndex& index) const
{
    constexpr int MaximumWidth = 240;
    constexpr qreal Opacity = 0.7;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, std::min(MaximumWidth, visualRect(index).width()), rowHeight_);
    const qreal scale = devicePixelRatioF();
    QPixmap image(option.rect.size() * scale);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(Opacity);
    painter.fillRect(option.rect, palette().color(QPalette::Base));
    itemDelegate()->paint(&painter, option, index);
    return image;
}

// Only a sibling of the item this view is dragging takes a drop (dragged_ is set only
// while our own drag runs, so nothing dragged in from elsewhere is taken).
void CCodeTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    QAbstractItemView::dragMoveEvent(event);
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
    QAbstractItemView::dragLeaveEvent(event);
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
