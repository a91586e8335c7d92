#pragma once

#include <string_view>

namespace model {

class DecodedTexts;

// The texts of a cheat element.
struct CheatTexts {
    std::string_view format, hacker, name, code;
};

// Reads the cheat element at `at` when it stands exactly as the printer writes it:
// `<cheat format="F" hacker="H" name="N">CODE</cheat>` (or `.../>` without a code), with
// values as the printer writes them: nothing it escapes but as "&amp;", "&lt;" or "&gt;".
// Returns where the element ends, its texts in `texts`: pointing into the text where
// they stand as they are, decoded into `decoded` where they hold references. Nothing (and
// `texts` unspecified) for any other element. Our own files are all of this layout, and a
// few comparisons and scans read it much faster than the reader's steps through the
// general one; an element read so is also known to be printed as it stands.
const char* readCheatAsWritten(const char* at, const char* end, CheatTexts& texts, DecodedTexts& decoded);

} // namespace model
