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
#include <QScrollBar>
#include <QStyleOptionViewItem>

void CCodeTreeView::startDrag(Qt::DropActions supportedActions)
{
    dragged_ = currentIndex();
    runDrag(supportedActions);
    dragged_ = QPersistentModelIndex();
    stopDragScroll();
    setDropTarget(QModelIndex());
}

void CCodeTreeView::runDrag(Qt::DropActions supportedActions)
{
    QMimeData* data = model()->mimeData({dragged_});
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap picture = dragImage(dragged_);
    drag->setPixmap(picture);
    drag->setHotSpot(dragHotSpot(dragged_, picture.deviceIndependentSize().toSize()));
    drag->exec(supportedActions, defaultDropAction());
}

QPoint CCodeTreeView::dragImageOffset()
{
    return {16, 12};
}

// The drag starts on the item's row; the picture hangs below the cursor unless it would
// reach past the view's bottom edge, then above.
QPoint CCodeTreeView::dragHotSpot(const QModelIndex& index, const QSize& picture) const
{
    const QPoint offset = dragImageOffset();
    const int cursorY = visualRect(index).center().y();
    const bool fitsBelow = cursorY + offset.y() + picture.height() <= viewport()->height();
    return {-offset.x(), fitsBelow ? -offset.y() : picture.height() + offset.y()};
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
    const QPoint position = event->position().toPoint();
    updateDropTarget(position);
    if (dropTarget_.isValid())
        event->acceptProposedAction();
    else
        event->ignore();
    scrollWhileDragging(position);
}

void CCodeTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QAbstractItemView::dragLeaveEvent(event);
    stopDragScroll();
    setDropTarget(QModelIndex());
}

void CCodeTreeView::updateDropTarget(const QPoint& position)
{
    const QModelIndex target = indexAt(position);
    setDropTarget(model_->isDropTarget(dragged_, target) ? target : QModelIndex());
}

// Within a row of the top or bottom edge the view scrolls, one row each tick, for as long
// as the cursor stays there; Qt's own scrolling speeds up each tick.
void CCodeTreeView::scrollWhileDragging(const QPoint& position)
{
    dragPosition_ = position;
    const int edge = rowHeight_;
    dragScrollStep_ = position.y() < edge ? -1 : position.y() >= viewport()->height() - edge ? 1 : 0;
    if (dragScrollStep_ == 0)
        stopDragScroll();
    else if (!dragScroll_.isActive())
        dragScroll_.start(DragScrollInterval, this);
}

void CCodeTreeView::stopDragScroll()
{
    dragScroll_.stop();
    dragScrollStep_ = 0;
}

void CCodeTreeView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == dragScroll_.timerId())
        stepDragScroll();
    else
        QAbstractItemView::timerEvent(event);
}

// The row under the still cursor changes as the rows move: the insertion line follows.
void CCodeTreeView::stepDragScroll()
{
    QScrollBar* scrollBar = verticalScrollBar();
    scrollBar->setValue(scrollBar->value() + dragScrollStep_);
    updateDropTarget(dragPosition_);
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
    stopDragScroll();
    setState(NoState);
    viewport()->update();
}
