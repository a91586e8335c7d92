/*
 * Gives screen readers a flat list of the tree view's shown rows. A factory installed once creates
 * a CodeTreeAccessible for each CCodeTreeView. That interface makes row interfaces on demand and
 * caches their registered ids by shown row number. The cache is dropped whenever the view's
 * shownRowsVersion changes. Each row answers its name, position and state from a persistent model
 * index and a guarded pointer to the view.
 */
#include "CodeTreeAccessible.h"

#include "CodeTreeView.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// One shown row; it stays valid while its item exists.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(CCodeTreeView* view, const QModelIndex& index) : view_(view), index_(index) {}

    const QPersistentModelIndex& index() const { return index_; }

    // A row turns invalid when its view is destroyed or its item is removed from the model.
    bool isValid() const override { return view_ && index_.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? index_.data().toString() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect row = view_->visualRect(index_);
        // visualRect is in viewport coordinates, and accessibility wants screen coordinates.
        return {view_->viewport()->mapToGlobal(row.topLeft()), row.size()};
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = view_->selectionModel()->isSelected(index_);
        state.focused = view_->hasFocus() && view_->currentIndex() == index_;
        // Only rows with children report expandable, expanded and collapsed.
        if (view_->model()->hasChildren(index_)) {
            state.expandable = true;
            state.expanded = view_->isExpanded(index_);
            state.collapsed = !state.expanded;
        }
        return state;
    }

private:
    QPointer<CCodeTreeView> view_;
    QPersistentModelIndex index_;
};

QAccessibleInterface* treeViewInterface(const QString&, QObject* object)
{
    auto* view = dynamic_cast<CCodeTreeView*>(object);
    return view ? new CodeTreeAccessible(view) : nullptr;
}

} // namespace

CodeTreeAccessible::CodeTreeAccessible(CCodeTreeView* view) : QAccessibleWidget(view, QAccessible::Tree) {}

CodeTreeAccessible::~CodeTreeAccessible()
{
    forgetRows();
}

void CodeTreeAccessible::install()
{
    // The static initializer makes the factory install only once, however often install is called.
    static const bool installed = [] {
        QAccessible::installFactory(treeViewInterface);
        return true;
    }();
    (void)installed;
}

// The interfaces were registered with Qt, so they are deleted through their ids rather than
// directly.
void CodeTreeAccessible::forgetRows() const
{
    for (const QAccessible::Id id : std::as_const(rows_))
        QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
}

CCodeTreeView* CodeTreeAccessible::view() const
{
    return static_cast<CCodeTreeView*>(widget());
}

int CodeTreeAccessible::childCount() const
{
    return view()->shownRowCount();
}

QAccessibleInterface* CodeTreeAccessible::child(int index) const
{
    // The cached row numbers mean nothing once the shown rows change, so every cached interface is
    // deleted before new ones are made.
    if (rowsVersion_ != view()->shownRowsVersion()) {
        forgetRows();
        rowsVersion_ = view()->shownRowsVersion();
    }
    const auto known = rows_.constFind(index);
    if (known != rows_.constEnd())
        return QAccessible::accessibleInterface(known.value());
    const QModelIndex item = view()->indexAtShownRow(index);
    if (!item.isValid())
        return nullptr;
    auto* row = new RowAccessible(view(), item);
    // After registration, Qt holds the interface; the cache keeps only its id.
    rows_.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int CodeTreeAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* row = dynamic_cast<const RowAccessible*>(child);
    // An interface from elsewhere, or one whose item is gone, gives -1.
    return row && row->isValid() ? view()->shownRowOf(row->index()) : -1;
}

QAccessibleInterface* CodeTreeAccessible::childAt(int x, int y) const
{
    // The screen point is mapped to viewport coordinates before hit-testing, then turned into a
    // shown row number.
    const QModelIndex item = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return item.isValid() ? child(view()->shownRowOf(item)) : nullptr;
}

QAccessibleInterface* CodeTreeAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    // A row counts as the focus child only while the view itself has focus.
    return view()->hasFocus() && current.isValid() ? child(view()->shownRowOf(current)) : nullptr;
}
