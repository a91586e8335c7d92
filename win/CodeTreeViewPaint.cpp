// How the view draws its rows, and the tooltip of a label it had to cut short.
#include "CodeTreeView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <algorithm>

// A label cut short by the view's width shows in a tooltip, wrapped to the screen (a title
// may be longer than any screen is wide; past a few lines it is cut again).
bool CCodeTreeView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractItemView::viewportEvent(event);
    constexpr int MaximumTipLength = 2000;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && isLabelCut(index)) {
        QString label = index.data().toString();
        if (label.size() > MaximumTipLength)
            label = label.left(MaximumTipLength) + QChar(0x2026);
        const QString wrapped = QStringLiteral("<p>%1</p>").arg(label.toHtmlEscaped());
        QToolTip::showText(help->globalPos(), wrapped, viewport(), visualRect(index));
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

bool CCodeTreeView::isLabelCut(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegate()->sizeHint(option, index).width() > visualRect(index).width();
}

void CCodeTreeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int last = std::min(rows_.count() - 1, firstRow() + area.bottom() / rowHeight_);
    for (int row = firstRow() + std::max(area.top(), 0) / rowHeight_; row <= last; ++row)
        drawRow(painter, row);
    if (dropTarget_.isValid())
        painter.fillRect(insertionMark(), palette().color(QPalette::Text));
}

// The whole row shows the selection (the arrow's column too), then the arrow of an item
// with children, then the item itself.
void CCodeTreeView::drawRow(QPainter& painter, int row) const
{
    const QModelIndex index = rows_.indexAt(row);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.showDecorationSelected = true;
    if (selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (index == currentIndex() && hasFocus())
        option.state |= QStyle::State_HasFocus;
    if (isExpanded(index))
        option.state |= QStyle::State_Open; // the arrow points down, the icon shows its open picture
    option.rect = rowRect(row);
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
    if (model()->hasChildren(index)) {
        QStyleOption arrow(option);
        arrow.rect = arrowRect(index, option.rect);
        arrow.state = option.state | QStyle::State_Item | QStyle::State_Children;
        style()->drawPrimitive(QStyle::PE_IndicatorBranch, &arrow, &painter, this);
    }
    option.rect = visualRect(index);
    itemDelegate()->paint(&painter, option, index);
}
