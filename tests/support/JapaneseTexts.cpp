/*
 * Empties LANGUAGE and sets LC_ALL to C.UTF-8 in the environment, which started programs inherit.
 */
#include "JapaneseTexts.h"

#include <cstdlib>

namespace testing_support {

void useJapaneseTexts()
{
    ::setenv("LANGUAGE", "", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
}

} // namespace testing_support
