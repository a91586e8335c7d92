#include "Prompter.h"

#include "QtText.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>

void Prompter::showError(const std::exception& error)
{
    message(QMessageBox::Critical, QString(), toQString(error.what()));
}

QMessageBox::StandardButton WidgetPrompter::message(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                                    QMessageBox::StandardButtons buttons, const QString& details)
{
    const PromptCursor cursor;
    QMessageBox box(icon, caption.isEmpty() ? QApplication::applicationName() : caption, text, buttons,
                    QApplication::activeWindow() ? QApplication::activeWindow() : owner_);
    if (!details.isEmpty())
        box.setDetailedText(details);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString WidgetPrompter::chooseFolder(const QString& title, const QString& startFolder)
{
    const PromptCursor cursor;
    return QFileDialog::getExistingDirectory(owner_, title, startFolder);
}

QString WidgetPrompter::chooseOpenFile(const QString& filter, const QString& startFolder)
{
    const PromptCursor cursor;
    return QFileDialog::getOpenFileName(owner_, QString(), startFolder, filter);
}

QString WidgetPrompter::chooseSaveFile(const QString& folder, const QString& proposedName, const QString& filter)
{
    const PromptCursor cursor;
    return QFileDialog::getSaveFileName(owner_, QString(), QDir(folder).filePath(proposedName), filter);
}

int WidgetPrompter::runDialog(QDialog& dialog)
{
    const PromptCursor cursor;
    return dialog.exec();
}

void WidgetPrompter::beep()
{
    QApplication::beep();
}
