/*
 * Looks up a Japanese source text's translation and converts it from UTF-8.
 */
#include "UiText.h"

#include "Translation.h"

QString ui(const char* japanese)
{
    return QString::fromUtf8(model::translated(japanese));
}
