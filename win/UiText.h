#pragma once

#include <QString>

// A text of the window in the user's language: the Japanese text as written, or its
// translation from the catalogue.
QString ui(const char* japanese);
