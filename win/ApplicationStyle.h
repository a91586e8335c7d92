#pragma once

// The application's name, icon and font, the same for the editor and the tools that show
// its window: Meiryo where it exists, a Japanese-capable font elsewhere.
void applyApplicationStyle();
