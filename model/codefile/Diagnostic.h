#pragma once

#include <string>

namespace model {

// A problem in the compiler style that editors and CI read:
// "FILE:LINE: SEVERITY: MESSAGE [PATH]", without the line where it is 0 and without the
// path where it is empty. Both programs write their diagnostics so.
struct Diagnostic {
    std::string file;
    int line = 0;
    const char* severity = "error";
    std::string message;
    std::string path; // the node where, for a format error
};

// The diagnostic as one line, without a line feed.
std::string diagnosticText(const Diagnostic& diagnostic);

// The exception being handled as a diagnostic about `file`: a syntax error with its line,
// a format error with its node, anything else with its message (a stream library's own
// text, which is no message of ours, as "cannot read"). Call only inside a catch block.
Diagnostic currentExceptionDiagnostic(const std::string& file);

} // namespace model
