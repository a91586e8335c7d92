#include "CodeTreeView.h"

#include "CodeTreeAccessible.h"
#include "CodeTreeModel.h"

#include <QAccessible>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

CCodeTreeView::CCodeTreeView(QWidget* parent) : QAbstractItemView(parent)
{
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
    setAutoScrollMargin(0); // no drag scrolling of Qt's, which speeds up past whole lists: see scrollWhileDragging
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long labels end in "…", whole in a tooltip
    measureRowHeight();
    CodeTreeAccessible::install();
}

void CCodeTreeView::setCodeModel(CodeTreeModel* model)
{
    model_ = model;
    rows_.setModel(model);
    // Connected before the base view's own handlers, so that whatever those ask of the
    // rows is answered from the changed model.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { rowsChanged(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { rowsChanged(); });
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] { rowsChanged(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { rowsChanged(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { rowsChanged(); });
    setModel(model);
}

void CCodeTreeView::rowsChanged()
{
    rows_.modelChanged();
    shapeChanged();
}

void CCodeTreeView::shapeChanged()
{
    updateGeometries();
    viewport()->update();
    ++shownRowsVersion_;
}

void CCodeTreeView::reset()
{
    rows_.collapseAll();
    QAbstractItemView::reset();
    shapeChanged();
}

bool CCodeTreeView::isExpanded(const QModelIndex& index) const
{
    return rows_.isExpanded(index);
}

void CCodeTreeView::setExpanded(const QModelIndex& index, bool expanded)
{
    if (!expanded && !moveCurrentOutOfSight(index))
        return;
    if (rows_.setExpanded(index, expanded))
        shapeChanged();
}

// As a platform tree does, the item that hides the current one becomes current before it
// closes. Like any selection change this may be refused (input the pane holds); then
// nothing closes.
bool CCodeTreeView::moveCurrentOutOfSight(const QModelIndex& closing)
{
    const QModelIndex current = currentIndex();
    bool hides = false;
    for (QModelIndex above = current.parent(); above.isValid() && !hides; above = above.parent())
        hides = above == closing;
    if (!hides)
        return true;
    setCurrentIndex(closing);
    return currentIndex() == closing;
}

void CCodeTreeView::expandAll()
{
    rows_.expandAll();
    shapeChanged();
}

void CCodeTreeView::setExpansion(bool allOpen, const QModelIndexList& toggled)
{
    if (allOpen)
        rows_.expandAll();
    else
        rows_.collapseAll();
    for (const QModelIndex& item : toggled)
        rows_.setExpanded(item, !allOpen);
    shapeChanged();
}

void CCodeTreeView::expandWithDescendants(const QModelIndex& index)
{
    if (index.isValid())
        expandParentsBelow(index, {index});
}

void CCodeTreeView::expandParentsBelow(const QModelIndex& below, QModelIndexList parents)
{
    collectParents(below, parents);
    rows_.expand(parents);
    shapeChanged();
}

// A cheat says it never has children, so it is passed over without asking the model.
void CCodeTreeView::collectParents(const QModelIndex& below, QModelIndexList& parents) const
{
    const int rows = model()->rowCount(below);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex item = model()->index(row, 0, below);
        if (!item.flags().testFlag(Qt::ItemNeverHasChildren) && model()->hasChildren(item)) {
            parents.append(item);
            collectParents(item, parents);
        }
    }
}

void CCodeTreeView::collapseAll()
{
    QModelIndex top = currentIndex();
    while (top.parent().isValid())
        top = top.parent();
    if (top.isValid() && !moveCurrentOutOfSight(top))
        return;
    rows_.collapseAll();
    shapeChanged();
}

int CCodeTreeView::indentation() const
{
    return style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this);
}

int CCodeTreeView::firstRow() const
{
    return verticalScrollBar()->value();
}

int CCodeTreeView::rowsPerPage() const
{
    return std::max(1, viewport()->height() / rowHeight_);
}

QRect CCodeTreeView::rowRect(int row) const
{
    return {0, (row - firstRow()) * rowHeight_, viewport()->width(), rowHeight_};
}

// An item's label starts after the arrow column of its level (top-level items have one too).
QRect CCodeTreeView::visualRect(const QModelIndex& index) const
{
    const int row = rows_.rowOf(index);
    if (row < 0)
        return {};
    const int indent = (TreeRows::depthOf(index) + 1) * indentation();
    return rowRect(row).adjusted(indent, 0, 0, 0);
}

QRect CCodeTreeView::arrowRect(const QModelIndex& index, const QRect& row) const
{
    const int width = indentation();
    return {row.left() + TreeRows::depthOf(index) * width, row.top(), width, row.height()};
}

bool CCodeTreeView::isOnArrow(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() && model()->hasChildren(index)
           && arrowRect(index, rowRect(rows_.rowOf(index))).contains(point);
}

QModelIndex CCodeTreeView::indexAt(const QPoint& point) const
{
    if (point.y() < 0)
        return {};
    return rows_.indexAt(firstRow() + point.y() / rowHeight_);
}

// Showing an item opens the items above it.
void CCodeTreeView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    bool opened = false;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        opened |= rows_.setExpanded(parent, true);
    if (opened)
        shapeChanged();
    const int row = rows_.rowOf(index);
    const int page = rowsPerPage();
    QScrollBar* bar = verticalScrollBar();
    switch (hint) {
    case EnsureVisible:
        if (row < bar->value())
            bar->setValue(row);
        else if (row >= bar->value() + page)
            bar->setValue(row - page + 1);
        break;
    case PositionAtTop: bar->setValue(row); break;
    case PositionAtBottom: bar->setValue(row - page + 1); break;
    case PositionAtCenter: bar->setValue(row - page / 2); break;
    }
}

QModelIndex CCodeTreeView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const QModelIndex current = currentIndex();
    const int rows = rows_.count();
    if (rows == 0)
        return {};
    const int row = rows_.rowOf(current);
    if (row < 0)
        return rows_.indexAt(cursorAction == MoveEnd ? rows - 1 : 0);
    const bool intoChildren = style()->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, this);
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious: return rows_.indexAt(std::max(row - 1, 0));
    case MoveDown:
    case MoveNext: return rows_.indexAt(std::min(row + 1, rows - 1));
    case MovePageUp: return rows_.indexAt(std::max(row - rowsPerPage(), 0));
    case MovePageDown: return rows_.indexAt(std::min(row + rowsPerPage(), rows - 1));
    case MoveHome: return rows_.indexAt(0);
    case MoveEnd: return rows_.indexAt(rows - 1);
    case MoveLeft:
        if (isExpanded(current))
            collapse(current);
        else if (intoChildren && current.parent().isValid())
            return current.parent();
        return current;
    case MoveRight:
        if (!isExpanded(current) && model()->hasChildren(current))
            expand(current);
        else if (intoChildren && isExpanded(current))
            return rows_.indexAt(row + 1);
        return current;
    }
    return current;
}

// Typing finds the next shown row whose label starts with what was typed: the letters
// typed within the keyboard interval add up, and one key typed again steps on.
void CCodeTreeView::keyboardSearch(const QString& search)
{
    const int rows = rows_.count();
    if (rows == 0 || search.isEmpty())
        return;
    const bool continued = lastTyped_.isValid() && lastTyped_.elapsed() < QApplication::keyboardInputInterval();
    lastTyped_.start();
    typed_ = continued ? typed_ + search : search;
    const bool sameKey = typed_.count(typed_.back()) == typed_.size();
    const QString wanted = sameKey ? typed_.left(1) : typed_;
    const int current = rows_.rowOf(currentIndex());
    const int start = current < 0 ? 0 : (continued && !sameKey ? current : current + 1);
    for (int step = 0; step < rows; ++step) {
        const QModelIndex index = rows_.indexAt((start + step) % rows);
        if (index.data().toString().startsWith(wanted, Qt::CaseInsensitive)) {
            setCurrentIndex(index);
            return;
        }
    }
}

int CCodeTreeView::horizontalOffset() const
{
    return 0;
}

int CCodeTreeView::verticalOffset() const
{
    return firstRow() * rowHeight_;
}

bool CCodeTreeView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

// One item is selected at a time: the one at the rectangle's end.
void CCodeTreeView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QModelIndex index = indexAt(rect.normalized().bottomRight());
    if (index.isValid())
        selectionModel()->select(index, command);
    else if (command.testFlag(QItemSelectionModel::Clear))
        selectionModel()->clear();
}

QRegion CCodeTreeView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QModelIndex& index : selection.indexes()) {
        const int row = rows_.rowOf(index);
        if (row >= 0)
            region += rowRect(row);
    }
    return region;
}

void CCodeTreeView::updateGeometries()
{
    const int page = rowsPerPage();
    verticalScrollBar()->setRange(0, std::max(0, rows_.count() - page));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    QAbstractItemView::updateGeometries();
}

// Every row is an icon and one line of text, so its height follows from the font and the
// style alone (measuring a row's own label would measure a title of any length).
void CCodeTreeView::measureRowHeight()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = QStringLiteral("Xg");
    rowHeight_ = std::max(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
}

void CCodeTreeView::changeEvent(QEvent* event)
{
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        measureRowHeight();
        shapeChanged();
    }
}

void CCodeTreeView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CCodeTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    viewport()->update(); // the selection spans whole rows, arrows included
    if (selected.contains(currentIndex()))
        emit itemSelected(currentIndex());
}

void CCodeTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    viewport()->update();
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(rows_.rowOf(current));
        QAccessible::updateAccessibility(&focus);
    }
}

// + - and * open and close the current item; they are not typed into the search.
void CCodeTreeView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Plus: expand(current); return;
    case Qt::Key_Minus: collapse(current); return;
    case Qt::Key_Asterisk: expandWithDescendants(current); return;
    default: break;
    }
    QAbstractItemView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete)
        emit deleteRequested();
}

// Getting the focus makes no row current (the item views' habit): after a rebuild
// nothing is chosen until the user chooses, and the first row stays selectable by a click.
void CCodeTreeView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

// A right click opens the context menu on the clicked item without selecting it; a
// click on an item's arrow opens or closes it without selecting it.
void CCodeTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && isOnArrow(at)) {
        const QModelIndex index = indexAt(at);
        setExpanded(index, !isExpanded(index));
        event->accept();
        return;
    }
    QAbstractItemView::mousePressEvent(event);
}

void CCodeTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || isOnArrow(at)) {
        mousePressEvent(event);
        return;
    }
    QAbstractItemView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(at);
    if (index.isValid())
        setExpanded(index, !isExpanded(index));
}
