#pragma once

#include "Hardware.h"
#include "Node.h"

#include <QDialog>

#include <string>

class Prompter;
class QComboBox;
class QLineEdit;

// Asks for a game title. Accepted only for a non-empty, trimmed title that differs from
// the one it was opened with; `title` then holds it.
class CEditGameDlg : public QDialog {
public:
    CEditGameDlg(Prompter& prompter, const QString& caption, const std::string& initialTitle = {},
                 QWidget* parent = nullptr);
    void accept() override;

    std::string title;

private:
    Prompter& prompter_;
    QLineEdit* titleEdit_;
};

// Asks for the CRC (at most 8 characters, shown in capitals) and region (at most 12) of a
// version. Accepted with a non-empty CRC and, when editing `node`, only when something changed.
class CEditVersionDlg : public QDialog {
public:
    CEditVersionDlg(Prompter& prompter, const QString& caption, model::Node::Ptr node = nullptr,
                    QWidget* parent = nullptr);
    void accept() override;

    std::string crc;
    std::string region;
    const model::Node::Ptr node;

private:
    Prompter& prompter_;
    QLineEdit* crcEdit_;
    QLineEdit* regionEdit_;
};

// Asks which console a code file is for; `index` is offered and then holds the choice.
class CSelectHardwareDlg : public QDialog {
public:
    explicit CSelectHardwareDlg(model::Hardware index, QWidget* parent = nullptr);
    void accept() override;

    model::Hardware index;

private:
    QComboBox* list_;
};

// The program's name and version.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// Trims space, tab, line feed, vertical tab, form feed and carriage return at both ends.
std::string trimmedInput(const QString& text);
