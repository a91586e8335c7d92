#pragma once

#include "Hardware.h"
#include "Node.h"

#include <QString>
#include <QWidget>

#include <functional>

class CCodeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

struct ValidationResult {
    bool ok = false;
    QString message;
};

// The pane beside the tree in which the selected cheat's author, name and code are
// edited. Every user change is checked at once; Update hands an edited copy to
// `applyRequested`, Revert shows the stored values again.
class CCodeInputView : public QWidget {
    Q_OBJECT

public:
    static constexpr int AuthorLimit = 12;
    static constexpr int NameLimit = 64;
    // No valid code comes near this many characters; a longer stored code is shown only as
    // a message, since editing it would freeze the pane.
    static constexpr int CodeLimit = 64 * 1024;

    explicit CCodeInputView(QWidget* parent = nullptr);

    void SetNode(const model::Node::Ptr& node, model::Hardware console);
    void Reload();
    ValidationResult Validate();
    ValidationResult Apply();
    bool IsModified() const { return modified_; }
    const model::Node::Ptr& node() const { return node_; }
    // The first field that takes input; false when none does (no cheat is shown).
    bool focusFirstField();

    QLineEdit* authorEdit() const { return authorEdit_; }
    QLineEdit* nameEdit() const { return nameEdit_; }
    CCodeEdit* codeEdit() const { return codeEdit_; }
    QPlainTextEdit* messageArea() const { return messageArea_; }
    QPushButton* updateButton() const { return updateButton_; }
    QPushButton* revertButton() const { return revertButton_; }

signals:
    // Update: `edited` is a copy of the `shown` cheat with the pane's values.
    void applyRequested(const model::Node::Ptr& shown, const model::Node::Ptr& edited);

private:
    void onUserEdit();
    void onUpdate();
    void setMessage(const QString& message);
    void setFieldTexts(const QString& author, const QString& name, const QString& code);
    bool showsCheat() const;

    QLineEdit* authorEdit_;
    QLineEdit* nameEdit_;
    CCodeEdit* codeEdit_;
    QPlainTextEdit* messageArea_;
    QPushButton* revertButton_;
    QPushButton* updateButton_;
    bool modified_ = false;
    model::Hardware console_ = 0;
    model::Node::Ptr node_;
    int lastFormat_ = 0;
};
