/*
 * Implements the undoable tree changes: each applies its change in redo, reverts it in undo, and
 * reports every step to the history's notifier. Adding and removing share two helpers, so that
 * undoing one is redoing the other. A group runs its members forward and backward, and rolls back
 * the finished members when one throws.
 */
#include "Action.h"

#include "ActionHistory.h"

namespace model {

namespace {

// The two halves that adding and removing share, so that redoing one is undoing the other.
void insertChild(ActionHistory& history, const Node::Ptr& parent, int index, const Node::Ptr& child)
{
    // The insert comes before the notification, so a listener already sees the child at `index`.
    parent->insertChild(static_cast<std::size_t>(index), child);
    history.notify(NotifyType::Added, NotifyArg{parent, index, 0, 0});
}

Node::Ptr removeChild(ActionHistory& history, const Node::Ptr& parent, int index)
{
    Node::Ptr child = parent->removeChild(static_cast<std::size_t>(index));
    history.notify(NotifyType::Removed, NotifyArg{parent, index, 0, 0});
    return child;
}

} // namespace

AddAction::AddAction(Node::Ptr parent, int index, Node::Ptr child)
    : parent(std::move(parent)), child(std::move(child)), index(index)
{
}

void AddAction::redo(ActionHistory& history)
{
    insertChild(history, parent, index, child);
}

void AddAction::undo(ActionHistory& history)
{
    // The removed child is kept so that a later redo inserts that same node again.
    child = removeChild(history, parent, index);
}

RemoveAction::RemoveAction(Node::Ptr parent, int index) : parent(std::move(parent)), index(index) {}

void RemoveAction::redo(ActionHistory& history)
{
    // Stores the taken child, which undo needs; undo relies on redo having run first.
    child = removeChild(history, parent, index);
}

void RemoveAction::undo(ActionHistory& history)
{
    insertChild(history, parent, index, child);
}

EditAction::EditAction(Node::Ptr node, Node::Ptr values) : values(std::move(values)), node(std::move(node)) {}

void EditAction::redo(ActionHistory& history)
{
    swapValues(history);
}

void EditAction::undo(ActionHistory& history)
{
    swapValues(history);
}

void EditAction::swapValues(ActionHistory& history)
{
    // The current fields are copied aside before being overwritten, and that copy becomes
    // `values`, so one swap both applies and reverts; type and flags are not swapped.
    Node::Ptr replaced = node->shallowCopy();
    node->title = values->title;
    node->crc = values->crc;
    node->format = values->format;
    node->hacker = values->hacker;
    node->code = values->code;
    values = std::move(replaced);
    history.notify(NotifyType::Changed, NotifyArg{node, 0, 0, 0});
}

MoveAction::MoveAction(Node::Ptr parent, int from, int to) : parent(std::move(parent)), from(from), to(to) {}

// `to` counts positions before the child is taken out, so moving down lands one earlier.
void MoveAction::redo(ActionHistory& history)
{
    // Worked example: from 1, to 4 moves index 1 to 3, and undo moves 3 back to 1; from 4, to 1
    // moves 4 to 1, and undo moves 1 back to 4.
    move(history, from, from < to ? to - 1 : to);
}

void MoveAction::undo(ActionHistory& history)
{
    move(history, from < to ? to - 1 : to, from);
}

void MoveAction::move(ActionHistory& history, int source, int destination)
{
    Node::Ptr child = parent->removeChild(static_cast<std::size_t>(source));
    parent->insertChild(static_cast<std::size_t>(destination), std::move(child));
    // The notification carries the positions actually used, after the adjustment for moving down.
    history.notify(NotifyType::Moved, NotifyArg{parent, 0, source, destination});
}

void ActionGroup::add(std::unique_ptr<Action> action)
{
    actions.push_back(std::move(action));
}

// A member that throws leaves the group as it was: what the members before it did is
// taken back, newest first, and the exception passes on.
void ActionGroup::redo(ActionHistory& history)
{
    for (std::size_t done = 0; done < actions.size(); ++done) {
        try {
            actions[done]->redo(history);
        } catch (...) {
            // Only the members that finished are undone; the one that threw is taken as having
            // changed nothing.
            while (done > 0)
                actions[--done]->undo(history);
            throw;
        }
    }
}

void ActionGroup::undo(ActionHistory& history)
{
    for (std::size_t left = actions.size(); left > 0; --left) {
        try {
            actions[left - 1]->undo(history);
        } catch (...) {
            // The member at left - 1 threw and is skipped; those after it, already undone, are
            // redone oldest first.
            for (; left < actions.size(); ++left)
                actions[left]->redo(history);
            throw;
        }
    }
}

} // namespace model
