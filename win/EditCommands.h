#pragma once

#include "Action.h"
#include "CommandOutcome.h"
#include "Document.h"
#include "Hardware.h"
#include "Node.h"

#include <QString>

#include <memory>

class Prompter;
class QWidget;

// The commands that edit one document's tree: add, edit, delete, duplicate, the tree
// clipboard, undo and redo. They ask through the prompter (dialogs, refusals, the cheat
// limit) and answer whether the tree changed; the window applies that (marks the document
// modified and shows it) and settles the pane's input before the commands that need it.
class EditCommands {
public:
    EditCommands(Prompter& prompter, QWidget* dialogParent);

    CommandOutcome addGame(Document& document);
    // A version of the target game (or of the game of the target version).
    CommandOutcome addCrc(Document& document, const model::Node::Ptr& target);
    // A cheat in the target version (or in the version of the target cheat).
    CommandOutcome addCode(Document& document, const model::Node::Ptr& target);
    // The title of a game, the CRC and region of a version; cheats are edited in the pane.
    CommandOutcome edit(Document& document, const model::Node::Ptr& target);
    // The user's word before a deletion: the question names the item by `label`.
    bool confirmDelete(const QString& label);
    CommandOutcome remove(Document& document, const model::Node::Ptr& target);
    // A copy of the target after it.
    CommandOutcome duplicate(Document& document, const model::Node::Ptr& target);
    // The tree clipboard: games, versions and cheats; it holds the node, not a copy of it.
    void copy(const model::Node::Ptr& node);
    // The copied node after the selected one of its kind, or into the selected game (a
    // version) or version (a cheat); a beep when there is nothing to paste there. A
    // version pasted asks for its CRC as a duplicated one does. The pasted codes are checked as codes
    // of `console`: those that are not valid there are kept, and named in a message whose
    // first line pasteReport() gives until the next paste.
    CommandOutcome paste(Document& document, const model::Node::Ptr& selected, model::Hardware console);
    const QString& pasteReport() const { return pasteReport_; }
    CommandOutcome undoOrRedo(Document& document, bool undo);
    // A dragged item dropped on a sibling: the child of `parent` at `from` goes to `to`.
    CommandOutcome move(Document& document, const model::Node::Ptr& parent, int from, int to);
    // The node one place up (-1) or down (1) among its siblings, as a drop would move it.
    CommandOutcome moveBy(Document& document, const model::Node::Ptr& node, int places);
    // The games by title in the interface's language (numbers by their value, letter case
    // aside); titles that compare equal keep their order. One step of undo.
    CommandOutcome sortGames(Document& document);
    // What the cheat pane applied: `shown` takes the fields of `edited`.
    CommandOutcome editCheat(Document& document, const model::Node::Ptr& shown, const model::Node::Ptr& edited);

private:
    bool refuseExistingCrc(const Document& document, const std::string& crc);
    CommandOutcome execute(Document& document, std::unique_ptr<model::Action> action);
    CommandOutcome duplicateNode(Document& document, const model::Node::Ptr& parent, int index,
                                 const model::Node::Ptr& node, model::Node::Ptr* made = nullptr);
    void reportInvalidCodes(model::Node& pasted, model::Hardware console);

    Prompter& prompter_;
    QWidget* dialogParent_;
    std::weak_ptr<model::Node> copied_;
    QString pasteReport_;
};
