#pragma once

#include <string>
#include <string_view>

namespace model {

// A cheat's code is stored as its lines joined by ","; it is shown and checked one line a
// row. These convert between the two forms.

// The stored code as lines separated by "\n".
std::string codeLines(std::string_view stored);
// The non-blank lines of a text (separated by "\n", "\r\n" or "\r"), each trimmed, joined by ",".
std::string storedCode(std::string_view lines);

// A line without the white space around it (blank, tab, line breaks, vertical tab, form feed).
std::string_view trimmedLine(std::string_view line);

} // namespace model
