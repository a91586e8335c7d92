#pragma once

class QWindow;

namespace bench {

// What the program does once its first window has been shown and painted, just before it
// ends; each program linked with EndWhenShown.cpp defines it.
void afterFirstShown(QWindow& window);

} // namespace bench
