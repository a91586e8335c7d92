#pragma once

#include <QPlainTextEdit>

#include <limits>

// The code field: typed characters are limited to hexadecimal digits, ":", Backspace and
// Return ("-" with Shift, anything with Ctrl), and letters appear as capitals. Pasted
// text is not filtered, only put in capitals. Nothing is inserted that would make the
// text longer than `maxLength` (a beep instead).
class CCodeEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    static bool acceptsTyped(QChar character, Qt::KeyboardModifiers modifiers);

    int maxLength = std::numeric_limits<int>::max();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void insertWithinLimit(const QString& text);
};
