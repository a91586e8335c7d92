#pragma once

#include "Hardware.h"
#include "Node.h"
#include "Notify.h"
#include "TreePlace.h"
#include "TreeSearch.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QTimer>

#include <map>

class CCodeInputView;
class CCodeTreeView;
class CodeTreeModel;
class PendingInput;
class Prompter;
class QEvent;
class QMenu;
class Workspace;

// The window's side of the tree: the selected cheat shown in the pane, the item the
// commands act on (the context menu's or the selection), the duplicate check a second
// after the last edit, find, and where the user is when the tree is shown afresh.
// Whatever changes the item the commands act on is told by `targetChanged`.
class TreeController : public QObject {
    Q_OBJECT

public:
    static constexpr int DuplicateCheckDelayMs = 1000;

    TreeController(Workspace& workspace, CCodeTreeView& view, CodeTreeModel& model, CCodeInputView& pane,
                   PendingInput& pendingInput, Prompter& prompter);

    // Shows the console's document afresh. Input the pane holds is asked about first;
    // kept input (Cancel) stays in the pane. Another console's tree is shown where the
    // user left it, or from its top the first time.
    void show(model::Hardware console);
    // What is open changed: no console has a place to come back to.
    void forgetPlaces() { places_.clear(); }
    // The same, with the open items and the selection following their paths into the new
    // tree where they still exist.
    void showKeepingPlace(model::Hardware console);
    model::Hardware console() const { return console_; }
    bool selectNode(const model::Node* node);
    // The context menu's item while it is open, else the selected one; null for the
    // menu's empty space.
    QModelIndex targetItem() const;
    model::Node::Ptr targetNode() const;
    model::Node::Ptr selectedNode() const;
    // The menu acts on the clicked item, or on nothing when empty space was clicked; the
    // selection stays where it was.
    void showContextMenu(QMenu& menu, const QPoint& position);
    void expandAll(bool expand);

    // Marks the duplicates of a console's tree, warning when there are any.
    void reportDuplicates(model::Hardware console);
    QTimer& duplicateTimer() { return duplicateTimer_; }

    void search(const QString& text);
    // The last search again, or the search box's text when there was none.
    void findNext(const QString& boxText);
    void forgetSearch() { treeSearch_.forget(); }

    // Clicks and keys on the tree made before a new tree was painted: they waited in the
    // queue while background work ran, or while the tree was replaced, and would
    // otherwise act on rows the user never saw. The first paint of the new tree ends that.
    bool isStaleInput(const QObject* watched, const QEvent& event);

signals:
    void targetChanged();

private:
    void onItemSelected(const QModelIndex& item);
    void selectShownItemQuietly();
    void onModelChanged(model::NotifyType type, const model::NotifyArg& arg);
    TreePlace place() const;
    void restorePlace(const TreePlace& place);
    void recheckDuplicates();
    int markDuplicatesInBackground(model::Node& root);

    Workspace& workspace_;
    CCodeTreeView& view_;
    CodeTreeModel& model_;
    CCodeInputView& pane_;
    PendingInput& pendingInput_;
    Prompter& prompter_;
    model::Hardware console_ = 0;
    bool suppressSelectionEvents_ = false;
    bool treeUnseen_ = false; // replaced, and not painted since
    QPersistentModelIndex selectedItem_;
    QPersistentModelIndex contextItem_;
    bool contextOnEmptySpace_ = false;
    TreeSearch treeSearch_;
    QTimer duplicateTimer_;
    std::map<model::Hardware, TreePlace> places_; // of the consoles not shown
};
