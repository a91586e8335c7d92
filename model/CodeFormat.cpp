/*
 * Maps code format indices to names and back: formatFromName needs an exact, case-sensitive name,
 * and formatName expects an index from 0 to CodeFormatCount - 1.
 */
#include "CodeFormat.h"

#include <stdexcept>

namespace model {

const char* const CodeFormatNames[CodeFormatCount] = {
    "Raw", "GameShark", "AR12", "Game Genie", "Action Replay/GameShark", "CB", "PAR",
};

CodeFormat formatFromName(std::string_view name)
{
    for (int index = 0; index < CodeFormatCount; ++index) {
        if (name == std::string_view(CodeFormatNames[index]))
            return index;
    }
    throw std::runtime_error("Unknown code format type.");
}

const char* formatName(CodeFormat index)
{
    return CodeFormatNames[index];
}

} // namespace model
