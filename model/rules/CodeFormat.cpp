/*
 * Maps a code format's name to its position in CodeFormatNames by a linear search, and a position
 * back to its name.
 */
#include "CodeFormat.h"

#include <stdexcept>

namespace model {

CodeFormat formatFromName(std::string_view name)
{
    for (int index = 0; index < CodeFormatCount; ++index) {
        if (name == CodeFormatNames[index])
            return index;
    }
    throw std::runtime_error("Unknown code format type.");
}

std::string_view formatName(CodeFormat index)
{
    // index must lie in 0 to CodeFormatCount - 1.
    return CodeFormatNames[index];
}

} // namespace model
