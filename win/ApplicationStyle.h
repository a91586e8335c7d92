#pragma once

// The application's name, icon, font and language, the same for the editor and the tools
// that show its window: Meiryo where it exists, a Japanese-capable font elsewhere, and
// Qt's own texts (buttons, file dialogs) in Japanese whatever the system's locale, since
// every other word of the program is Japanese.
void applyApplicationStyle();
