#pragma once

#include "Node.h"

#include <memory>
#include <vector>

namespace model {

class ActionHistory;

// One undoable change of a tree. redo() applies it (also the first time), undo() reverts
// it; each reports what it changed through the history's notifier.
class Action {
public:
    virtual ~Action() = default;
    virtual void redo(ActionHistory& history) = 0;
    virtual void undo(ActionHistory& history) = 0;
};

// Inserts `child` into `parent` at `index`.
class AddAction : public Action {
public:
    AddAction(Node::Ptr parent, int index, Node::Ptr child);
    void redo(ActionHistory& history) override;
    void undo(ActionHistory& history) override;

    Node::Ptr parent;
    Node::Ptr child;
    int index;
};

// Takes the child at `index` out of `parent`; `child` keeps it alive meanwhile.
class RemoveAction : public Action {
public:
    RemoveAction(Node::Ptr parent, int index);
    void redo(ActionHistory& history) override;
    void undo(ActionHistory& history) override;

    Node::Ptr parent;
    Node::Ptr child;
    int index;
};

// Swaps the editable fields of `node` with those held in the detached node `values`.
class EditAction : public Action {
public:
    EditAction(Node::Ptr node, Node::Ptr values);
    void redo(ActionHistory& history) override;
    void undo(ActionHistory& history) override;

    Node::Ptr values;
    Node::Ptr node;

private:
    void swapValues(ActionHistory& history);
};

// Moves the child at `from` so that it stands before the child that was at `to`.
class MoveAction : public Action {
public:
    MoveAction(Node::Ptr parent, int from, int to);
    void redo(ActionHistory& history) override;
    void undo(ActionHistory& history) override;

    Node::Ptr parent;
    int from;
    int to;

private:
    void move(ActionHistory& history, int source, int destination);
};

// Several actions done and undone as one; undone in reverse order.
class ActionGroup : public Action {
public:
    void add(std::unique_ptr<Action> action);
    void redo(ActionHistory& history) override;
    void undo(ActionHistory& history) override;

    std::vector<std::unique_ptr<Action>> actions;
};

} // namespace model
