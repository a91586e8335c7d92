#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <exception>
#include <map>

class QDialog;

// What an open-files dialog offers: its title (what it asks for), its filter, where it
// starts, which files it has chosen already, and whether choosing a folder (with the
// dialog's Open button) is an answer too.
struct FilesChoice {
    QString title;
    QString filter;
    QString startFolder;
    QStringList preselected;
    bool foldersToo = false;
};

// Every question, message and dialog of the editor goes through this, so that tests can
// script the answers and record what was asked.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box; an empty caption means the application's name. `details` go into
    // the box's expandable details; `defaultButton` is what Enter presses (NoButton: the
    // box's own choice).
    virtual QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                const QString& details = {},
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
    // Empty when cancelled.
    // The folder and open-file dialogs start in `startFolder` (nowhere in particular when empty).
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
    virtual QString chooseOpenFile(const QString& filter, const QString& startFolder) = 0;
    // Several files, or one folder when the choice allows it; empty when cancelled.
    virtual QStringList chooseOpenFiles(const FilesChoice& choice) = 0;
    // Opens in `folder` with `proposedName` filled in.
    virtual QString chooseSaveFile(const QString& folder, const QString& proposedName, const QString& filter) = 0;
    // Runs a modal dialog, over the editor's window; returns QDialog::Accepted or
    // QDialog::Rejected.
    virtual int runDialog(QDialog& dialog) = 0;
    virtual void beep() = 0;

    // A question whose buttons say what they do: the standard buttons of `labels`, each
    // with its text (none for a button's usual text). Answers like message().
    using ButtonLabels = std::map<QMessageBox::StandardButton, QString>;
    virtual QMessageBox::StandardButton ask(const QString& caption, const QString& text, const ButtonLabels& labels,
                                            QMessageBox::StandardButton defaultButton);

    // A question with a check box under it, such as "do not ask again": `checked` is the
    // box's state before and, once answered, after. Answers like message(); without a box
    // of its own, a prompter asks with message() and leaves `checked` as it is.
    virtual QMessageBox::StandardButton askWithCheckBox(const QString& caption, const QString& text,
                                                        const QString& checkText, bool& checked,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton);

    // An exception's text as an error box without a caption.
    void showError(const std::exception& error);
};

// The real thing: message boxes, file dialogs and modal dialogs on screen.
class WidgetPrompter : public Prompter {
public:
    explicit WidgetPrompter(QWidget* owner) : owner_(owner) {}

    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons, const QString& details,
                                        QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton askWithCheckBox(const QString& caption, const QString& text, const QString& checkText,
                                                bool& checked, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    QString chooseOpenFile(const QString& filter, const QString& startFolder) override;
    QStringList chooseOpenFiles(const FilesChoice& choice) override;
    QString chooseSaveFile(const QString& folder, const QString& proposedName, const QString& filter) override;
    int runDialog(QDialog& dialog) override;
    void beep() override;
    QMessageBox::StandardButton ask(const QString& caption, const QString& text, const ButtonLabels& labels,
                                    QMessageBox::StandardButton defaultButton) override;

private:
    QWidget* owner_;
};
