#pragma once

#include <cstddef>
#include <string>

namespace cli {

// "1 game", "2 games": a count with its noun, the singular for one.
std::string countText(std::size_t count, const char* noun);

} // namespace cli
