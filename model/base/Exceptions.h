#pragma once

#include "SystemReason.h"
#include "Translation.h"

#include <stdexcept>
#include <string>

namespace model {

// The cheat limit of a version was reached.
class code_error : public std::runtime_error {
public:
    explicit code_error(const std::string& message) : std::runtime_error(message) {}
};

// A code file holds something the format does not allow; `path` names the node where.
class node_error : public std::runtime_error {
public:
    node_error(const std::string& message, std::string path) : std::runtime_error(message), path(std::move(path)) {}

    std::string path;
};

// XML syntax error: `line` is 1-based, `file` is empty until the file reader fills it in.
class parse_error : public std::runtime_error {
public:
    parse_error(const std::string& message, int line, std::u16string file = {})
        : std::runtime_error(message), line(line), file(std::move(file))
    {
    }

    int line;
    std::u16string file;
};

// A file could not be opened, read or written. `reason` says why in the user's words when
// the system told (see systemReason), and follows the message in what().
class stream_error : public std::runtime_error {
public:
    stream_error(const std::string& message, std::u16string file, std::string reason = {})
        : std::runtime_error(withReason(message, reason)), file(std::move(file)), reason(std::move(reason))
    {
    }

    std::u16string file;
    std::string reason;
};

// A file about to be written changed on disk since it was read.
class changed_error : public stream_error {
public:
    using stream_error::stream_error;
};

// The lock of a file stayed busy for longer than the program waits.
class lock_error : public stream_error {
public:
    using stream_error::stream_error;
};

} // namespace model
