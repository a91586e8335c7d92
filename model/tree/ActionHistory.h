#pragma once

#include "Action.h"
#include "Notify.h"

#include <functional>
#include <memory>
#include <vector>

namespace model {

// The undo history of one document: every executed action, and the position that
// separates what is applied from what can be redone.
class ActionHistory {
public:
    ActionHistory() = default;
    ActionHistory(const ActionHistory&) = delete;
    ActionHistory& operator=(const ActionHistory&) = delete;

    // Applies and records the action. When it throws, nothing is recorded and the
    // exception goes to the caller.
    void execute(std::unique_ptr<Action> action);
    void undo();
    void redo();
    void clear();
    bool canUndo() const { return position > 0; }
    bool canRedo() const { return position < actions.size(); }

    void notify(NotifyType type, const NotifyArg& arg) const;

    NotifyFunc notifier;
    // Called before execute, undo or redo change the tree.
    std::function<void()> beforeChange;
    std::vector<std::unique_ptr<Action>> actions;
    unsigned int position = 0;
};

} // namespace model
