/*
 * Splits one command's arguments into value options, flags, list options and positional arguments
 * in a single pass. It throws usage_error at the first unknown option, missing value or repeated
 * value option. Values are kept in order as (option, value) pairs, which value and values search.
 * Flags are a set, so a repeated flag is harmless.
 */
#include "CommandLine.h"

#include <algorithm>

namespace cli {

CommandLine::CommandLine(const std::vector<std::string>& arguments, const std::set<std::string>& valueOptions,
                         const std::set<std::string>& flagOptions, const std::set<std::string>& listOptions)
{
    bool optionsEnded = false;
    const std::string* list = nullptr; // the list option that takes the arguments that follow
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "-" alone and an empty argument are positional, and after "--" every argument is.
        const bool isOption = !optionsEnded && argument != "-" && !argument.empty() && argument[0] == '-';
        // While a list option is open, each non-option joins it. Example: "--dat a b -o x" gives
        // --dat the values a and b, then -o the value x.
        if (!isOption && list) {
            values_.emplace_back(*list, argument);
            continue;
        }
        // Any option closes the list in progress.
        list = nullptr;
        if (!isOption) {
            positional_.push_back(argument);
        } else if (listOptions.count(argument)) {
            list = &argument;
            // A list option needs a value right after it. An empty argument, or one starting with
            // '-', counts as missing there, even "-", although both are plain arguments elsewhere.
            if (i + 1 == arguments.size() || arguments[i + 1].empty() || arguments[i + 1][0] == '-')
                throw usageError(model::N_("%1% には値が必要です"), argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (valueOptions.count(argument)) {
            // A value option takes the next argument whatever it is. Example: "-o -x" gives -o the
            // value "-x".
            if (i + 1 == arguments.size())
                throw usageError(model::N_("%1% には値が必要です"), argument);
            // A second occurrence is refused rather than overriding the first. List options, by
            // contrast, may be given again.
            if (value(argument))
                throw usageError(model::N_("%1% が 2 回指定されています"), argument);
            values_.emplace_back(argument, arguments[++i]);
        } else if (flagOptions.count(argument)) {
            flags_.insert(argument);
        } else {
            throw usageError(model::N_("%1% というオプションはありません"), argument);
        }
    }
}

std::optional<std::string> CommandLine::value(const std::string& option) const
{
    // Finds the first pair for the option; for a list option this is its first value.
    const auto found =
        std::find_if(values_.begin(), values_.end(), [&](const auto& entry) { return entry.first == option; });
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> CommandLine::values(const std::string& option) const
{
    std::vector<std::string> found;
    for (const auto& [name, value] : values_)
        if (name == option)
            found.push_back(value);
    return found;
}

bool CommandLine::flag(const std::string& option) const
{
    return flags_.count(option) != 0;
}

} // namespace cli
