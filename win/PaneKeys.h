#pragma once

class QKeyEvent;

// Which keys typed in the cheat pane are the window's rather than the field's.

// Alt with a key, but not AltGr (Ctrl+Alt on some keyboards), which types characters.
bool isAltCombination(const QKeyEvent& event);

// The menus' Alt+letter, and Ctrl+S, which saves what is typed in the pane too; the
// window's other shortcuts stay out of the pane.
bool reachesFrameFromPane(const QKeyEvent& event);
