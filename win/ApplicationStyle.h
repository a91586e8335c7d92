#pragma once

#include "Translation.h"

// The application's name, icon, style, font and language, the same for the editor and the tools
// that show its window: Meiryo where it exists, a Japanese-capable font elsewhere, and
// Qt's own texts (buttons, file dialogs) in the language of the program's other words.
void applyApplicationStyle(model::Language language);
