/*
 * Ties the tree view, its model, the input pane and the workspace's change notifications together.
 * Every change of selection goes through onItemSelected, which asks the pending input to settle
 * before the pane shows another node. Moves the controller makes itself raise
 * suppressSelectionEvents_ so they do not come back through that path. When the user leaves a
 * console, its place is kept as label paths and restored on return. Each tree change restarts a
 * single-shot timer, so one duplicate check runs a second after the last of a run of edits.
 */
#include "TreeController.h"

#include "BackgroundWork.h"
#include "CodeInputView.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "PendingInput.h"
#include "Prompter.h"
#include "QtText.h"
#include "Texts.h"
#include "TreeWalk.h"
#include "Workspace.h"

#include <QEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include <utility>

TreeController::TreeController(Workspace& workspace, CCodeTreeView& view, CodeTreeModel& model, CCodeInputView& pane,
                               PendingInput& pendingInput, Prompter& prompter)
    : workspace_(workspace), view_(view), model_(model), pane_(pane), pendingInput_(pendingInput), prompter_(prompter)
{
    // Every workspace edit reaches the model through onModelChanged before any selection follows
    // it.
    connect(&workspace_, &Workspace::treeChanged, this, &TreeController::onModelChanged);
    connect(&view_, &CCodeTreeView::itemSelected, this, &TreeController::onItemSelected);
    // Single-shot and restarted on each change, so a burst of edits leads to one recheck.
    duplicateTimer_.setSingleShot(true);
    connect(&duplicateTimer_, &QTimer::timeout, this, &TreeController::recheckDuplicates);
}

void TreeController::show(model::Hardware console)
{
    // The result is not used here: the tree is replaced either way, and input the user kept stays
    // in the pane through the exists() check below.
    pendingInput_.settle();
    const bool switching = console != console_;
    if (switching)
        places_[console_] = place();
    console_ = console;
    {
        // Any selection signal raised while the root is replaced is ignored by onItemSelected.
        const QScopedValueRollback<bool> quiet(suppressSelectionEvents_, true);
        model_.setRoot(workspace_.document(console).root);
    }
    // Until the viewport paints, isStaleInput drops clicks and keys on the tree.
    treeUnseen_ = true;
    // The old selection belonged to the replaced tree.
    selectedItem_ = QPersistentModelIndex();
    if (!pendingInput_.exists())
        pane_.SetNode(nullptr, console);
    // For the same console nothing is restored here; showKeepingPlace restores the place itself.
    if (!switching)
        return;
    const auto left = places_.find(console);
    if (left != places_.end())
        restorePlace(left->second);
    else
        view_.scrollToTop();
}

void TreeController::showKeepingPlace(model::Hardware console)
{
    // Taken before show, because show returns early for the same console and the paths must come
    // from the old tree. A selection at {"Game", "Cheat"} is then looked up again in the new tree.
    const TreePlace kept = place();
    show(console);
    restorePlace(kept);
}

bool TreeController::selectNode(const model::Node* node)
{
    const QModelIndex index = model_.itemOf(node);
    if (!index.isValid())
        return false;
    view_.setCurrentIndex(index);
    view_.scrollTo(index);
    // True only if the view really moved there, since onItemSelected puts the selection back when
    // the user keeps pending input.
    return view_.currentIndex() == index;
}

QModelIndex TreeController::targetItem() const
{
    // A click on empty space targets nothing, even when an item is selected.
    if (contextOnEmptySpace_)
        return QModelIndex();
    return contextItem_.isValid() ? QModelIndex(contextItem_) : QModelIndex(selectedItem_);
}

model::Node::Ptr TreeController::targetNode() const
{
    return model_.nodeOf(targetItem());
}

model::Node::Ptr TreeController::selectedNode() const
{
    return model_.nodeOf(selectedItem_);
}

void TreeController::showContextMenu(QMenu& menu, const QPoint& position)
{
    // Kept as a persistent index so it follows model changes made by the commands the menu runs.
    contextItem_ = view_.indexAt(position);
    contextOnEmptySpace_ = !contextItem_.isValid();
    emit targetChanged();
    // exec blocks until the menu closes, so commands run from it see the clicked item as the
    // target.
    menu.exec(view_.viewport()->mapToGlobal(position));
    // Cleared afterwards so the target falls back to the selection; targetChanged fires both times
    // so the commands can follow.
    contextItem_ = QPersistentModelIndex();
    contextOnEmptySpace_ = false;
    emit targetChanged();
}

void TreeController::expandAll(bool expand)
{
    if (expand)
        view_.expandAll();
    else
        view_.collapseAll();
    // Expanding or collapsing moves the rows, so the current item is scrolled back into view.
    if (view_.currentIndex().isValid())
        view_.scrollTo(view_.currentIndex());
}

// Input the pane has not applied is asked about before another item is shown; a refusal
// puts the selection back on the item shown.
void TreeController::onItemSelected(const QModelIndex& item)
{
    // Set while the controller moves the current index itself.
    if (suppressSelectionEvents_)
        return;
    if (pendingInput_.exists()) {
        const QScopedValueRollback<bool> quiet(suppressSelectionEvents_, true);
        // Asks the user about the pane's input; true means the new item may be shown.
        const bool proceed = pendingInput_.settle();
        view_.setCurrentIndex(proceed ? item : QModelIndex(selectedItem_));
        if (!proceed) {
            // The keys select the row they moved to once more after reporting it.
            QTimer::singleShot(0, this, [this] { selectShownItemQuietly(); });
            return;
        }
    }
    selectedItem_ = item;
    emit targetChanged();
    pane_.SetNode(model_.nodeOf(item), console_);
}

void TreeController::selectShownItemQuietly()
{
    const QScopedValueRollback<bool> quiet(suppressSelectionEvents_, true);
    view_.setCurrentIndex(selectedItem_);
}

void TreeController::onModelChanged(model::NotifyType type, const model::NotifyArg& arg)
{
    // The model is updated first, so itemOf can find a node that was just added.
    model_.onModelChanged(type, arg);
    if (type == model::NotifyType::Added) {
        // For Added, arg.index is the new child's position under arg.node; selecting it also shows
        // it in the pane through onItemSelected.
        selectNode(arg.node->children()[static_cast<std::size_t>(arg.index)].get());
    } else if (type == model::NotifyType::Changed) {
        selectNode(arg.node.get());
        // The pane shows the node's values as they are now (after an undo, say).
        if (pane_.node() == arg.node)
            pane_.SetNode(arg.node, console_);
    }
    // Each change postpones the duplicate check by another DuplicateCheckDelayMs.
    duplicateTimer_.start(DuplicateCheckDelayMs);
}

TreePlace TreeController::place() const
{
    TreePlace place;
    // Toggled items are kept as label paths rather than indexes so they outlive the tree; items
    // without a node are skipped.
    place.allOpen = view_.allExpanded();
    for (const QModelIndex& item : view_.toggledItems())
        if (const model::Node::Ptr node = model_.nodeOf(item))
            place.toggled.push_back(pathOf(*node));
    if (const model::Node::Ptr selected = selectedNode())
        place.selected = pathOf(*selected);
    return place;
}

void TreeController::restorePlace(const TreePlace& place)
{
    // Paths are resolved in the tree of console_, so console_ and the root must already be set.
    const model::Node& root = *workspace_.document(console_).root;
    QModelIndexList toggled;
    // One call for all paths; the ones leading nowhere come back null and are dropped.
    for (const model::Node* node : nodesAtPaths(root, place.toggled))
        if (node)
            toggled.append(model_.itemOf(node));
    view_.setExpansion(place.allOpen, toggled);
    // One path is passed, so front() exists; an empty selected path gives null and nothing is
    // selected.
    if (const model::Node* selected = nodesAtPaths(root, {place.selected}).front())
        selectNode(selected);
}

void TreeController::reportDuplicates(model::Hardware console)
{
    Document& document = workspace_.document(console);
    // A count left by reading the file is used once and cleared by exchange. With 3 stored, the
    // warning says 3 and the next report counts afresh.
    const int duplicates = document.duplicatesMarkedByRead
                               ? *std::exchange(document.duplicatesMarkedByRead, std::nullopt)
                               : markDuplicatesInBackground(*document.root);
    if (duplicates > 0)
        prompter_.message(QMessageBox::Warning, texts::duplicateCheckCaption(), texts::duplicateCount(duplicates));
}

void TreeController::recheckDuplicates()
{
    // deferWhileBusy is handed this same method; when it returns true, nothing is done now.
    if (deferWhileBusy(*this, [this] { recheckDuplicates(); }))
        return;
    markDuplicatesInBackground(*workspace_.document(console_).root);
    // Repaints so the new marks appear.
    view_.viewport()->update();
}

// Found on a worker, as a large document takes a while; the window paints meanwhile.
int TreeController::markDuplicatesInBackground(model::Node& root)
{
    model::TreeDuplicates duplicates;
    // The marks are applied on the calling thread, after runInBackground has returned with the
    // result.
    runInBackground([&] { duplicates = model::findTreeDuplicates(root); });
    model::applyDuplicateMarks(root, duplicates);
    return duplicates.count;
}

void TreeController::search(const QString& text)
{
    // treeSearch_ remembers its matches, so the same text steps to the next one.
    if (const model::Node::Ptr found = treeSearch_.next(toUtf8(text), *workspace_.document(console_).root))
        selectNode(found.get());
    else
        prompter_.beep();
}

void TreeController::findNext(const QString& boxText)
{
    // The stored search text wins over whatever the box holds.
    if (!treeSearch_.text().empty())
        search(toQString(treeSearch_.text()));
    else if (!boxText.isEmpty())
        search(boxText);
}

bool TreeController::isStaleInput(const QObject* watched, const QEvent& event)
{
    // Only events for the view or its viewport count, and only until the replaced tree has been
    // painted.
    if (!treeUnseen_ || (watched != &view_ && watched != view_.viewport()))
        return false;
    // The viewport's first paint ends the stale period, and the paint itself goes through.
    if (event.type() == QEvent::Paint && watched == view_.viewport()) {
        treeUnseen_ = false;
        return false;
    }
    // A hidden view takes no clicks worth dropping.
    if (!view_.isVisible())
        return false;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Pointer, key and wheel input counts as stale; everything else passes.
    case QEvent::Wheel: return true;
    default: return false;
    }
}
