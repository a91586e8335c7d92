/*
 * Keeps the executed actions and a position into them, moving that position as actions are
 * executed, undone and redone.
 */
#include "ActionHistory.h"

namespace model {

void ActionHistory::execute(std::unique_ptr<Action> action)
{
    if (beforeChange)
        beforeChange();
    action->redo(*this);
    // The erase waits until redo has succeeded, so a throwing action keeps the redo tail; with
    // three actions at position 1, a new action drops two and position becomes 2.
    actions.erase(actions.begin() + position, actions.end());
    actions.push_back(std::move(action));
    ++position;
}

void ActionHistory::undo()
{
    if (!canUndo())
        return;
    if (beforeChange)
        beforeChange();
    actions[position - 1]->undo(*this);
    --position;
}

void ActionHistory::redo()
{
    if (!canRedo())
        return;
    if (beforeChange)
        beforeChange();
    actions[position]->redo(*this);
    ++position;
}

void ActionHistory::clear()
{
    actions.clear();
    position = 0;
}

void ActionHistory::notify(NotifyType type, const NotifyArg& arg) const
{
    if (notifier)
        notifier(type, arg);
}

} // namespace model
