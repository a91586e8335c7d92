#pragma once

#include <QPlainTextEdit>

// The code field: typed characters are limited to hexadecimal digits, ":", Backspace and
// Return ("-" with Shift, anything with Ctrl), and letters appear as capitals. Pasted
// text is not filtered, only put in capitals.
class CodeEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    static bool acceptsTyped(QChar character, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
