/*
 * Formats a count with its noun, adding "s" for every count but one: 0 and "game" give "0 games".
 */
#include "CountText.h"

namespace cli {

std::string countText(std::size_t count, const char* noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace cli
