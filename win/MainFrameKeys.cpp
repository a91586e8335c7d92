// The editor's own keys: F6 and Ctrl+F anywhere in the window, Tab and the clipboard keys
// in the tree, and the rules that keep the window's shortcuts out of the cheat pane. The
// filter sits on the application, since F6 and Ctrl+F work from every widget.
#include "MainFrame.h"

#include "CodeEdit.h"
#include "CodeInputView.h"
#include "CodeTreeView.h"
#include "CommandId.h"

#include <QKeyEvent>
#include <QLineEdit>

// F6 and Ctrl+F work everywhere; Tab, Ctrl+C and Ctrl+V are the tree's own; shortcuts
// of the window do not reach the frame while the cheat pane has the focus, except the
// menus' Alt+letter and Ctrl+S, which saves what is typed there too. No Alt combination
// reaches a field of the pane as typed text.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (isStaleTreeInput(watched, *event))
        return true;
    const bool inPane = inputView_->isAncestorOf(qobject_cast<QWidget*>(watched));
    if (event->type() == QEvent::KeyPress && isActiveWindow()) {
        auto* key = static_cast<QKeyEvent*>(event);
        return handleKey(watched, key) || (inPane && isAltCombination(*key))
               || QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride && inPane && !reachesFrameFromPane(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Clicks and keys on the tree made before a new tree was painted: they waited in the
// queue while background work ran, or while the tree was replaced, and would otherwise
// act on rows the user never saw. The first paint of the new tree ends that.
bool CMainFrame::isStaleTreeInput(QObject* watched, const QEvent& event)
{
    if (!treeUnseen_ || (watched != treeView_ && watched != treeView_->viewport()))
        return false;
    if (event.type() == QEvent::Paint && watched == treeView_->viewport()) {
        treeUnseen_ = false;
        return false;
    }
    if (!treeView_->isVisible())
        return false;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

// Alt with a key, but not AltGr (Ctrl+Alt on some keyboards), which types characters.
bool CMainFrame::isAltCombination(const QKeyEvent& event)
{
    return (event.modifiers() & Qt::AltModifier) && !(event.modifiers() & Qt::ControlModifier)
           && event.key() != Qt::Key_Alt;
}

bool CMainFrame::reachesFrameFromPane(const QKeyEvent& event)
{
    return isAltCombination(event) || event.matches(QKeySequence::Save);
}

bool CMainFrame::handleKey(QObject* watched, QKeyEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_F6) {
        if (treeView_->hasFocus())
            focusInputPane();
        else
            treeView_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (event->key() == Qt::Key_F && control) {
        runCommand(CmdFind);
        return true;
    }
    if (widget != treeView_)
        return false;
    if (event->key() == Qt::Key_Tab) {
        focusInputPane();
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        copyNode();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteNode();
        return true;
    }
    return false;
}

// The pane's first field that takes input, or the pane itself when none does.
void CMainFrame::focusInputPane()
{
    for (QWidget* field :
         {static_cast<QWidget*>(inputView_->authorEdit()), static_cast<QWidget*>(inputView_->nameEdit()),
          static_cast<QWidget*>(inputView_->codeEdit())}) {
        if (field->isEnabled()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    inputView_->setFocus(Qt::OtherFocusReason);
}
