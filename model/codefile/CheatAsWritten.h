#pragma once

#include <string>
#include <string_view>

namespace model {

// The texts of a cheat element; with `references`, some of them hold references still.
struct CheatTexts {
    std::string_view format, hacker, name, code;
    bool references = false;
};

// Reads the cheat element at `at` when it stands exactly as the printer writes it:
// `<cheat format="F" hacker="H" name="N">CODE</cheat>` (or `.../>` without a code), with
// values as the printer writes them: nothing it escapes but as "&amp;", "&lt;" or "&gt;".
// Returns where the element ends, its texts in `texts` pointing into the text as they
// stand there (see decodedAsWritten); nothing (and `texts` unspecified) for any other
// element. Our own files are all of this layout, and a
// few comparisons and scans read it much faster than the reader's steps through the
// general one; an element read so is also known to be printed as it stands.
const char* readCheatAsWritten(const char* at, const char* end, CheatTexts& texts);

// What a text of such an element stands for, its three kinds of references decoded,
// appended to `out`, which is returned.
std::string& decodeAsWritten(std::string_view text, std::string& out);

} // namespace model
