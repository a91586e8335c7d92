#pragma once

#include <cstddef>

namespace model {

extern const char* const TooDeepMessage;

// The XML parser descends one call level per element level, so a very deep document
// would overflow the stack. This walks the text the way the parser tokenizes it (comments,
// CDATA, processing instructions, DOCTYPE and quoted attribute values are skipped) and
// returns the offset of the first element that stands deeper than `limit` levels, or
// `size` when there is none. Where the parser would stop with a syntax error, so does
// the walk.
std::size_t findTooDeepElement(const char* text, std::size_t size, std::size_t limit);

} // namespace model
