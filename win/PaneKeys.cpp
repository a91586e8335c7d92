/*
 * Decides which key presses in the cheat pane go to the window rather than the field.
 */
#include "PaneKeys.h"

#include <QKeyEvent>

bool isAltCombination(const QKeyEvent& event)
{
    return (event.modifiers() & Qt::AltModifier) && !(event.modifiers() & Qt::ControlModifier)
           && event.key() != Qt::Key_Alt;
}

bool reachesFrameFromPane(const QKeyEvent& event)
{
    return isAltCombination(event) || event.matches(QKeySequence::Save);
}
