/*
 * Turns each tree command into one action executed on the document's history, so every edit is
 * undone and redone as a single step. Commands that need values first run a dialog through the
 * prompter and refuse duplicate game titles and CRCs. They return Unchanged when the user cancels
 * or is refused, and execute() yields Changed only when the history accepted the action. The tree
 * clipboard keeps a weak reference to the copied node, and paste reuses duplicateNode(), the same
 * path as duplicate, before checking the pasted codes against the target console's validator.
 */
#include "EditCommands.h"

#include "Action.h"
#include "CodeValidator.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Prompter.h"
#include "QtText.h"
#include "Texts.h"
#include "Translation.h"
#include "TreeWalk.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

// Author given to every cheat addCode() creates.
const std::string NewCheatAuthor = "User";
// CRC given to every version of a duplicated game, so the copy's versions do not repeat the CRCs
// of the game they came from; the user is told to set them.
const std::string UnsetCrc = "00000000";

// Index among the siblings, or -1 for a node without a parent (the root, or one whose parent no
// longer exists); callers add 1 to place a copy just after the node.
int positionOf(const model::Node::Ptr& node)
{
    const model::Node::Ptr parent = node->parent().lock();
    return parent ? parent->indexOf(node) : -1;
}

} // namespace

EditCommands::EditCommands(Prompter& prompter, QWidget* dialogParent) : prompter_(prompter), dialogParent_(dialogParent)
{
}

// A CRC names one version in the whole document: a second one is refused.
bool EditCommands::refuseExistingCrc(const Document& document, const std::string& crc)
{
    // The search covers every game of the document, so a CRC used by a version of another game is
    // refused as well.
    if (!model::findVersionWithCrc(*document.root, crc))
        return false;
    prompter_.message(QMessageBox::Critical, QString(), texts::sameCrcExists());
    return true;
}

// Every edit is one action on the document's history; the cheat limit is reported, not
// recorded.
CommandOutcome EditCommands::execute(Document& document, std::unique_ptr<model::Action> action)
{
    // If the history throws, the tree is taken as unchanged and the window is not told to mark the
    // document modified.
    try {
        document.history.execute(std::move(action));
    } catch (const model::code_error& error) {
        prompter_.showError(error);
        return CommandOutcome::Unchanged;
    }
    return CommandOutcome::Changed;
}

CommandOutcome EditCommands::move(Document& document, const model::Node::Ptr& parent, int from, int to)
{
    return execute(document, std::make_unique<model::MoveAction>(parent, from, to));
}

CommandOutcome EditCommands::moveBy(Document& document, const model::Node::Ptr& node, int places)
{
    const model::Node::Ptr parent = node ? node->parent().lock() : nullptr;
    // A node without a parent (the root, or null) has no siblings to move among.
    if (!parent)
        return CommandOutcome::Unchanged;
    const int from = parent->indexOf(node);
    const int to = from + places;
    // With 4 children, the node at 0 moved up gives -1 and the node at 3 moved down gives 4; both
    // leave the tree as it is. Moving down from 1 gives to 2, and the move is asked for 3: counted
    // before the removal, that is the slot after the node now at 2, so the moved node ends at 2.
    if (to < 0 || to >= static_cast<int>(parent->children().size()))
        return CommandOutcome::Unchanged;
    // A move counts its target before the node is taken out.
    return move(document, parent, from, places > 0 ? to + 1 : to);
}

CommandOutcome EditCommands::sortGames(Document& document)
{
    // Titles compare in the loaded interface language, English or else Japanese; numeric mode puts
    // "Game 2" before "Game 10", and case is ignored.
    QCollator collator(
        QLocale(model::loadedLanguage() == model::Language::English ? QLocale::English : QLocale::Japanese));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const model::NodeChildren& games = document.root->children();
    std::vector<model::Node::Ptr> order(games.begin(), games.end());
    // stable_sort keeps titles the collator calls equal in their present order.
    std::stable_sort(order.begin(), order.end(), [&](const model::Node::Ptr& a, const model::Node::Ptr& b) {
        return collator.compare(toQString(a->title.str()), toQString(b->title.str())) < 0;
    });
    // Each game in turn is moved from where the moves before left it to its place.
    std::vector<model::Node::Ptr> now(games.begin(), games.end());
    auto moves = std::make_unique<model::ActionGroup>();
    // The search starts at place because every slot before it already holds its game. A game found
    // elsewhere therefore lies below its place and moves up, and taking it out does not shift the
    // target, so place is passed unchanged. Example: [B, A, C] sorts to [A, B, C]; at place 0, A
    // is found at 1 and one move from 1 to 0 is recorded, after which B and C are already in
    // place.
    for (std::size_t place = 0; place < order.size(); ++place) {
        const auto at = std::find(now.begin() + static_cast<std::ptrdiff_t>(place), now.end(), order[place]);
        const int from = static_cast<int>(at - now.begin());
        if (from == static_cast<int>(place))
            continue;
        now.erase(at);
        now.insert(now.begin() + static_cast<std::ptrdiff_t>(place), order[place]);
        moves->add(std::make_unique<model::MoveAction>(document.root, from, static_cast<int>(place)));
    }
    // Games already in order record nothing, so no empty step enters the undo history.
    if (moves->actions.empty())
        return CommandOutcome::Unchanged;
    return execute(document, std::move(moves));
}

CommandOutcome EditCommands::editCheat(Document& document, const model::Node::Ptr& shown,
                                       const model::Node::Ptr& edited)
{
    return execute(document, std::make_unique<model::EditAction>(shown, edited));
}

CommandOutcome EditCommands::addGame(Document& document)
{
    // Opened with no initial title; the dialog accepts only a non-empty trimmed title.
    CEditGameDlg dialog(prompter_, texts::addGameTitle(), {}, dialogParent_);
    if (prompter_.runDialog(dialog) != QDialog::Accepted)
        return CommandOutcome::Unchanged;
    const model::Node::Ptr& root = document.root;
    // A title some game already has is refused with a message; otherwise the new game goes after
    // the last one.
    if (root->findByTitle(dialog.title)) {
        prompter_.message(QMessageBox::Critical, QString(), texts::sameNameExists());
        return CommandOutcome::Unchanged;
    }
    return execute(document, std::make_unique<model::AddAction>(root, static_cast<int>(root->children().size()),
                                                                model::makeGame(dialog.title)));
}

CommandOutcome EditCommands::addCrc(Document& document, const model::Node::Ptr& target)
{
    // Only a game or a version can take a new version; for a version, the new one goes at the end
    // of its parent game.
    if (!target || (target->type != model::NodeType::Game && target->type != model::NodeType::Version))
        return CommandOutcome::Unchanged;
    const model::Node::Ptr game = target->type == model::NodeType::Game ? target : target->parent().lock();
    CEditVersionDlg dialog(prompter_, texts::addCrcTitle(), nullptr, dialogParent_);
    if (prompter_.runDialog(dialog) != QDialog::Accepted || refuseExistingCrc(document, dialog.crc))
        return CommandOutcome::Unchanged;
    return execute(document, std::make_unique<model::AddAction>(game, static_cast<int>(game->children().size()),
                                                                model::makeVersion(dialog.crc, dialog.region)));
}

CommandOutcome EditCommands::addCode(Document& document, const model::Node::Ptr& target)
{
    // Only a version or a cheat can take a new cheat; for a cheat, the new one goes at the end of
    // its parent version.
    if (!target || (target->type != model::NodeType::Version && target->type != model::NodeType::Cheat))
        return CommandOutcome::Unchanged;
    const model::Node::Ptr version = target->type == model::NodeType::Version ? target : target->parent().lock();
    model::Node::Ptr cheat = model::makeCheat(model::NewCheatName, NewCheatAuthor);
    // The first candidate is the plain new-cheat name. While the version already shows a cheat
    // with the same display text, the title becomes that name followed by 1, 2 and so on: with the
    // plain name and the name plus 1 taken, the cheat gets the name plus 2.
    for (int number = 1; version->findByDisplayText(cheat->displayText()); ++number)
        cheat->title = model::NewCheatName + std::to_string(number);
    return execute(document,
                   std::make_unique<model::AddAction>(version, static_cast<int>(version->children().size()), cheat));
}

CommandOutcome EditCommands::edit(Document& document, const model::Node::Ptr& target)
{
    // Cheats are edited in the pane and reach the history through editCheat().
    if (!target || target->type == model::NodeType::Cheat)
        return CommandOutcome::Unchanged;
    // The edit action takes a shallow copy of the target that holds the new values, and the
    // history applies them to the target.
    model::Node::Ptr values = target->shallowCopy();
    const model::Node& root = *document.root;
    if (target->type == model::NodeType::Game) {
        CEditGameDlg dialog(prompter_, texts::editGameTitle(), target->title, dialogParent_);
        if (prompter_.runDialog(dialog) != QDialog::Accepted)
            return CommandOutcome::Unchanged;
        // The dialog already refused the unchanged title, so any game found with the new one is
        // another game.
        if (root.findByTitle(dialog.title)) {
            prompter_.message(QMessageBox::Critical, QString(), texts::sameTitleExists());
            return CommandOutcome::Unchanged;
        }
        values->title = dialog.title;
    } else {
        CEditVersionDlg dialog(prompter_, texts::editCrcTitle(), target, dialogParent_);
        if (prompter_.runDialog(dialog) != QDialog::Accepted)
            return CommandOutcome::Unchanged;
        // A CRC left as it was needs no check; searching for it would find the version being
        // edited.
        if (dialog.crc != target->crc && refuseExistingCrc(document, dialog.crc))
            return CommandOutcome::Unchanged;
        values->crc = dialog.crc;
        // A version keeps its region in the title field.
        values->title = dialog.region;
    }
    return execute(document, std::make_unique<model::EditAction>(target, values));
}

bool EditCommands::confirmDelete(const QString& label)
{
    // Only Yes counts as consent; No or closing the box keeps the item.
    return prompter_.message(QMessageBox::Question, texts::deleteCaption(), texts::deleteQuestion(label),
                             QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

CommandOutcome EditCommands::remove(Document& document, const model::Node::Ptr& target)
{
    const model::Node::Ptr parent = target ? target->parent().lock() : nullptr;
    if (!parent)
        return CommandOutcome::Unchanged;
    auto group = std::make_unique<model::ActionGroup>();
    // The target is taken out by its index in its parent, looked up at the moment of the command.
    group->add(std::make_unique<model::RemoveAction>(parent, parent->indexOf(target)));
    return execute(document, std::move(group));
}

CommandOutcome EditCommands::duplicate(Document& document, const model::Node::Ptr& target)
{
    if (!target)
        return CommandOutcome::Unchanged;
    // The copy goes to the slot right after the target in the same parent; a target without a
    // parent is refused inside duplicateNode().
    return duplicateNode(document, target->parent().lock(), positionOf(target) + 1, target);
}

// Copies `node` (possibly from another document) into `parent` at `index` (-1: at the end).
CommandOutcome EditCommands::duplicateNode(Document& document, const model::Node::Ptr& parent, int index,
                                           const model::Node::Ptr& node, model::Node::Ptr* made)
{
    if (!parent)
        return CommandOutcome::Unchanged;
    std::string crc;
    std::string region;
    // A version copy needs its own CRC: the dialog shows the source's values and accepts only
    // changed ones, and a CRC still present anywhere in the document is refused before anything is
    // cloned.
    if (node->type == model::NodeType::Version) {
        CEditVersionDlg dialog(prompter_, texts::duplicateCrcTitle(), node, dialogParent_);
        if (prompter_.runDialog(dialog) != QDialog::Accepted || refuseExistingCrc(document, dialog.crc))
            return CommandOutcome::Unchanged;
        crc = dialog.crc;
        region = dialog.region;
    }
    model::Node::Ptr copy;
    // A clone that throws a code_error is reported, and nothing is added.
    try {
        copy = node->clone();
    } catch (const model::code_error& error) {
        prompter_.showError(error);
        return CommandOutcome::Unchanged;
    }
    if (node->type == model::NodeType::Version) {
        copy->crc = crc;
        copy->title = region;
    } else {
        // Games and cheats get a title not yet used among the new parent's children.
        copy->title = parent->uniqueTitle(node->title);
    }
    if (node->type == model::NodeType::Game) {
        for (const model::Node::Ptr& version : copy->children())
            version->crc = UnsetCrc;
        prompter_.message(QMessageBox::Information, texts::noticeCaption(), texts::duplicatedCrcNotice());
    }
    // Index -1 appends after the last child.
    const int position = index < 0 ? static_cast<int>(parent->children().size()) : index;
    // The copy is handed out before the action runs; paste reads it only when the outcome is
    // Changed.
    if (made)
        *made = copy;
    return execute(document, std::make_unique<model::AddAction>(parent, position, copy));
}

void EditCommands::copy(const model::Node::Ptr& node)
{
    // The root cannot be copied; copying another node replaces the earlier choice.
    if (node && node->type != model::NodeType::Root)
        copied_ = node;
}

CommandOutcome EditCommands::paste(Document& document, const model::Node::Ptr& selected, model::Hardware console)
{
    // The report is cleared at every paste, so it only ever describes the latest one.
    pasteReport_.clear();
    // The clipboard holds a weak reference, so a node that no longer exists (deleted, or gone with
    // its document) leaves nothing to paste.
    const model::Node::Ptr copied = copied_.lock();
    if (!copied || !selected) {
        prompter_.beep();
        return CommandOutcome::Unchanged;
    }
    using model::NodeType;
    model::Node::Ptr pasted;
    CommandOutcome outcome = CommandOutcome::Unchanged;
    // A cheat on a version, or a version on a game, goes in at the end of the selection; a node on
    // one of its own kind goes after it in that node's parent. Any other pairing leaves the tree
    // unchanged.
    if ((copied->type == NodeType::Cheat && selected->type == NodeType::Version)
        || (copied->type == NodeType::Version && selected->type == NodeType::Game))
        outcome = duplicateNode(document, selected, -1, copied, &pasted);
    else if (copied->type == selected->type)
        outcome = duplicateNode(document, selected->parent().lock(), positionOf(selected) + 1, copied, &pasted);
    if (outcome == CommandOutcome::Changed)
        reportInvalidCodes(*pasted, console);
    return outcome;
}

// A paste from another console's document may bring codes that are wrong here: they stay,
// as a paste keeps what it copies, but the user hears how many and where.
void EditCommands::reportInvalidCodes(model::Node& pasted, model::Hardware console)
{
    QStringList paths;
    const auto check = [&](const model::Node& node) {
        // Each cheat's stored code is checked by a validator made for the console of the target
        // document.
        if (node.type == model::NodeType::Cheat && !model::makeValidator(console)->validateStored(node.code))
            paths << toQString(node.path(model::MessagePathPartBytes));
    };
    // The pasted node is checked here and the walk then covers the nodes below it, so a single
    // pasted cheat is checked too.
    check(pasted);
    model::forEachNodeBelow(pasted, check);
    if (paths.isEmpty())
        return;
    // The summary goes in pasteReport_ and in the message; the paths, one per line, go in its
    // detail text.
    pasteReport_ = texts::invalidPastedCodes(paths.size(), ui(model::HardwareDisplayNames[console]));
    prompter_.message(QMessageBox::Warning, texts::noticeCaption(), pasteReport_, QMessageBox::Ok,
                      paths.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// A failure (the cheat limit on a redo) is reported; the tree is shown afresh either way.
CommandOutcome EditCommands::undoOrRedo(Document& document, bool undo)
{
    try {
        if (undo)
            document.history.undo();
        else
            document.history.redo();
    } catch (const model::code_error& error) {
        prompter_.showError(error);
    }
    return CommandOutcome::Changed;
}
