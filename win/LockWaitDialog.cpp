/*
 * Shows a modal busy dialog on the window's thread while a worker waits for a locked file, and
 * hands its cancel back to the worker. The constructor installs callbacks: the worker's waiting
 * queues show, the end of the wait queues close, and the worker's polling reads cancelled_, which
 * show sets when the user rejects the dialog.
 */
#include "LockWaitDialog.h"

#include "Prompter.h"
#include "QtText.h"
#include "Texts.h"
#include "UiText.h"

#include "FileLock.h"

#include <QProgressDialog>

CLockWaitDialog::CLockWaitDialog(Prompter& prompter, QWidget* parent) : prompter_(prompter), parent_(parent)
{
    model::LockWait wait;
    // The worker asks; the window's thread shows and closes the dialog.
    wait.onWaiting = [this](const boost::filesystem::path& file) {
        const QString shown = toQString(file.string());
        QMetaObject::invokeMethod(
            this, [this, shown] { show(shown); }, Qt::QueuedConnection);
    };
    wait.onWaitEnded = [this] {
        cancelled_ = false; // for the next wait
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    };
    wait.cancelled = [this] { return cancelled_.load(); };
    model::setLockWait(std::move(wait));
}

CLockWaitDialog::~CLockWaitDialog()
{
    // Replaces the installed callbacks, which capture this, with an empty wait.
    model::setLockWait({});
}

void CLockWaitDialog::show(const QString& file)
{
    // A range of 0 to 0 makes the bar a busy indicator with no progress value.
    QProgressDialog dialog(ui(model::LockWaitingMessage) + QStringLiteral("\n") + file, texts::cancelButton(), 0, 0,
                           parent_);
    dialog.setWindowTitle(QStringLiteral("Quillet"));
    dialog.setMinimumDuration(0);
    dialog_ = &dialog;
    const int result = prompter_.runDialog(dialog);
    // Closed by the end of the wait, or by the user, who stops waiting.
    if (dialog_ && result == QDialog::Rejected)
        cancelled_ = true;
    dialog_ = nullptr;
}

void CLockWaitDialog::close()
{
    if (QProgressDialog* dialog = dialog_.data()) {
        // Cleared before accept, so that show, returning from runDialog, does not count this close
        // as the user's cancel.
        dialog_ = nullptr;
        dialog->accept();
    }
}
