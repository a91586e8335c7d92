/*
 * Filters what is typed or pasted into the code field. Both paths end in insertWithinLimit, which
 * holds the text to maxLength.
 */
#include "CodeEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>

bool CCodeEdit::acceptsTyped(QChar character, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        return true;
    const char16_t c = character.unicode();
    const bool hexDigit = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    return hexDigit || c == u':' || c == u'\b' || c == u'\r' || (c == u'-' && (modifiers & Qt::ShiftModifier));
}

void CCodeEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Keys without a character (arrows, Delete, Home …) are not filtered.
    if (text.size() != 1 || !text[0].isPrint() || (event->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (!acceptsTyped(text[0], event->modifiers()))
        return;
    insertWithinLimit(text.toUpper());
}

void CCodeEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        insertWithinLimit(source->text().toUpper());
}

void CCodeEdit::insertWithinLimit(const QString& text)
{
    // characterCount includes the final paragraph separator, hence the -1, and the selection is
    // replaced by the insert. Example: 10 characters with 2 selected, typing 1 gives 10 - 2 + 1 =
    // 9.
    const qint64 length = document()->characterCount() - 1 - textCursor().selectedText().size() + text.size();
    if (length > maxLength) {
        QApplication::beep();
        return;
    }
    insertPlainText(text);
}
