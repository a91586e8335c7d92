/*
 * Settles unapplied cheat pane input with one three-way question: Yes applies it, No reloads the
 * pane, Cancel keeps it. apply runs the pane's Apply with applying_ raised and shows the
 * validation message when it fails.
 */
#include "PendingInput.h"

#include "CodeInputView.h"
#include "Prompter.h"
#include "Texts.h"

#include <QMessageBox>
#include <QScopedValueRollback>

bool PendingInput::exists() const
{
    return pane_.IsModified();
}

bool PendingInput::settle()
{
    if (!exists())
        return true;
    const auto answer = prompter_.message(QMessageBox::Question, texts::confirmCaption(), texts::pendingInputQuestion(),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return apply();
    if (answer == QMessageBox::No) {
        pane_.Reload();
        return true;
    }
    // Cancel, or closing the box, leaves the input pending and stops the caller.
    return false;
}

bool PendingInput::apply()
{
    const ValidationResult result = [this] {
        // The rollback restores applying_ when the lambda exits, even when Apply throws.
        const QScopedValueRollback<bool> silent(applying_, true);
        return pane_.Apply();
    }();
    if (!result.ok)
        prompter_.message(QMessageBox::Critical, texts::inputErrorCaption(), result.message);
    return result.ok;
}

void PendingInput::drop()
{
    if (exists())
        pane_.Reload();
}
