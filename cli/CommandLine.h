#pragma once

#include "Formatted.h"
#include "Translation.h"

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// A mistake in how the tool was called (exit status 2).
class usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A usage error in the user's language: `japanese` is marked for the catalogue and
// takes the values as %1%, %2%.
template <typename... Values> usage_error usageError(const char* japanese, const Values&... values)
{
    return usage_error(formatted(model::translated(japanese), values...));
}

// The arguments of one command: options that take a value ("-o OUT"), flags ("--log"),
// options that take every argument up to the next option ("--dat A B", also given more
// than once) and the positional arguments in order.
class CommandLine {
public:
    CommandLine(const std::vector<std::string>& arguments, const std::set<std::string>& valueOptions,
                const std::set<std::string>& flagOptions, const std::set<std::string>& listOptions = {});

    std::optional<std::string> value(const std::string& option) const;
    // The values of a list option in order; empty when it was not given.
    std::vector<std::string> values(const std::string& option) const;
    bool flag(const std::string& option) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::vector<std::pair<std::string, std::string>> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
};

} // namespace cli
