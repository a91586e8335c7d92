/*
 * Loads the English catalogue for the object's lifetime, records success in loaded, and unloads it
 * on destruction.
 */
#include "EnglishTexts.h"

#include "Translation.h"

namespace testing_support {

EnglishTexts::EnglishTexts() : loaded(model::loadCatalogue(QUILLET_ENGLISH_CATALOGUE)) {}

EnglishTexts::~EnglishTexts()
{
    model::unloadCatalogue();
}

} // namespace testing_support
