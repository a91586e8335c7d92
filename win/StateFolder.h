#pragma once

#include <QString>

// A folder of this user's own under the user's state folder: $XDG_STATE_HOME/quillet/NAME
// (by default ~/.local/state/quillet/NAME). Missing levels are made with mode 0700; the
// state folder must be ours, and "quillet" and NAME ours, private (0700) and no link, so
// that no other user can plant or read anything there. Empty when no such folder can be
// had.
QString privateStateFolder(const QString& name);

// The user's state folder: $XDG_STATE_HOME, or ~/.local/state.
QString stateHome();

// A folder that only this user can enter: ours, no link, nobody else's permission bits.
bool isPrivateFolder(const QString& folder);
