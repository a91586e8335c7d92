/*
 * Puts the editor's questions, messages and file choices on screen with Qt widgets. Prompter's own
 * ask() and askWithCheckBox() fall back on message(), so a prompter that implements only message()
 * still answers them; WidgetPrompter overrides both with boxes of their own. Each on-screen method
 * opens its box or dialog modally and returns when it closes. Message boxes open over the active
 * window when there is one, and over owner_ otherwise. OpenFilesDialog is what lets
 * chooseOpenFiles() accept a lone folder when the FilesChoice allows it.
 */
#include "Prompter.h"

#include "QtText.h"
#include "WaitCursor.h"

#include <QPushButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// An open-files dialog whose Open button may also take a folder: the one selected, or
// the one shown when nothing is. Double-clicking a folder still opens it for browsing.
class OpenFilesDialog : public QFileDialog {
public:
    OpenFilesDialog(QWidget* owner, const FilesChoice& choice)
        : QFileDialog(owner, choice.title, choice.startFolder, choice.filter), foldersToo_(choice.foldersToo)
    {
        // ExistingFiles lets several existing files be picked at once; a folder counts as an
        // answer only through the accept() override below.
        setFileMode(QFileDialog::ExistingFiles);
        if (foldersToo_)
            setOption(QFileDialog::DontUseNativeDialog); // only Qt's own dialog calls accept() below
    }

    void accept() override
    {
        // With one folder chosen, the base accept() would browse into it in this mode.
        // done(Accepted) closes the dialog instead, so selectedFiles() hands that folder to
        // chooseOpenFiles(). Anything else, several items included, takes the usual path.
        const QStringList chosen = selectedFiles();
        if (foldersToo_ && chosen.size() == 1 && QFileInfo(chosen.first()).isDir())
            done(QDialog::Accepted);
        else
            QFileDialog::accept();
    }

private:
    const bool foldersToo_;
};

// `names` as the file name box of a file dialog shows several: each in double quotes.
QString quotedNames(const QStringList& names)
{
    // Only the file names are kept, because chooseOpenFiles() first moves the dialog to the folder
    // of the first name: /a/b.txt and /a/c.txt give "b.txt" "c.txt", with a space between.
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + QFileInfo(name).fileName() + QLatin1Char('"');
    return quoted.join(QLatin1Char(' '));
}

} // namespace

void Prompter::showError(const std::exception& error)
{
    // The empty caption leaves the choice to message(), which in WidgetPrompter is the
    // application's name; what() is read as UTF-8.
    message(QMessageBox::Critical, QString(), toQString(error.what()));
}

QMessageBox::StandardButton Prompter::ask(const QString& caption, const QString& text, const ButtonLabels& labels,
                                          QMessageBox::StandardButton defaultButton)
{
    // Only the keys of labels are used, OR-ed into one set of buttons; this fallback does not show
    // their texts.
    QMessageBox::StandardButtons buttons;
    for (const auto& [button, label] : labels)
        buttons |= button;
    return message(QMessageBox::Question, caption, text, buttons, QString(), defaultButton);
}

QMessageBox::StandardButton Prompter::askWithCheckBox(const QString& caption, const QString& text, const QString&,
                                                      bool&, QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
    // checkText is not shown and checked is not written, so the caller keeps its earlier value.
    return message(QMessageBox::Question, caption, text, buttons, QString(), defaultButton);
}

QMessageBox::StandardButton WidgetPrompter::ask(const QString& caption, const QString& text, const ButtonLabels& labels,
                                                QMessageBox::StandardButton defaultButton)
{
    const PromptCursor cursor;
    // The active window comes first, so a question asked while a dialog is open sits over that
    // dialog rather than behind it on owner_.
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QApplication::applicationName() : caption, text,
                    QMessageBox::NoButton, QApplication::activeWindow() ? QApplication::activeWindow() : owner_);
    // The box starts with no buttons so that each entry of labels can be added and relabelled; an
    // empty label keeps Qt's usual text. Each button is added as a standard one, so exec() returns
    // the standard button that was pressed.
    for (const auto& [button, label] : labels)
        if (QAbstractButton* added = box.addButton(button); !label.isEmpty())
            added->setText(label);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton WidgetPrompter::message(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                                    QMessageBox::StandardButtons buttons, const QString& details,
                                                    QMessageBox::StandardButton defaultButton)
{
    const PromptCursor cursor;
    QMessageBox box(icon, caption.isEmpty() ? QApplication::applicationName() : caption, text, buttons,
                    QApplication::activeWindow() ? QApplication::activeWindow() : owner_);
    // Empty details add no expandable part, and NoButton leaves the default button to the box.
    if (!details.isEmpty())
        box.setDetailedText(details);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton WidgetPrompter::askWithCheckBox(const QString& caption, const QString& text,
                                                            const QString& checkText, bool& checked,
                                                            QMessageBox::StandardButtons buttons,
                                                            QMessageBox::StandardButton defaultButton)
{
    const PromptCursor cursor;
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QApplication::applicationName() : caption, text, buttons,
                    QApplication::activeWindow() ? QApplication::activeWindow() : owner_);
    // The box owns the check box. Its state is therefore read after exec() but before box goes out
    // of scope and deletes it.
    auto* checkBox = new QCheckBox(checkText, &box);
    checkBox->setChecked(checked);
    box.setCheckBox(checkBox);
    box.setDefaultButton(defaultButton);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    checked = checkBox->isChecked();
    return answer;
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

QStringList WidgetPrompter::chooseOpenFiles(const FilesChoice& choice)
{
    const PromptCursor cursor;
    OpenFilesDialog dialog(owner_, choice);
    // A preselection overrides startFolder: the dialog opens in the first preselected file's
    // folder, with all the names in its name box.
    if (!choice.preselected.isEmpty()) {
        dialog.setDirectory(QFileInfo(choice.preselected.first()).absolutePath());
        dialog.selectFile(quotedNames(choice.preselected));
    }
    // Cancel gives an empty list, never the selection left behind in the dialog.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString WidgetPrompter::chooseSaveFile(const QString& folder, const QString& proposedName, const QString& filter)
{
    const PromptCursor cursor;
    return QFileDialog::getSaveFileName(owner_, QString(), QDir(folder).filePath(proposedName), filter);
}

int WidgetPrompter::runDialog(QDialog& dialog)
{
    const PromptCursor cursor;
    // A dialog made without a window opens over the editor's, as its message boxes do.
    if (!dialog.parentWidget())
        dialog.setParent(owner_, dialog.windowFlags());
    // setParent is given the dialog's own flags because setParent alone resets them and would
    // embed the dialog in owner_ instead of keeping it a window.
    return dialog.exec();
}

void WidgetPrompter::beep()
{
    QApplication::beep();
}
