#pragma once

#include <cstddef>

namespace model {

// Fresh memory of `bytes` mapped on its own, starting on a multiple of `alignment` (a
// power of two, a multiple of the page size): mapped with `alignment` to spare and trimmed
// to the aligned part, so no spare memory stays mapped. Null when the system has no room;
// given back with munmap.
void* mapAligned(std::size_t bytes, std::size_t alignment);

} // namespace model
