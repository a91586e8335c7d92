#pragma once

#include <boost/format.hpp>

#include <string>

namespace cli {

// The text with the values in place of its %1%, %2% …
template <typename... Values> std::string formatted(const char* text, const Values&... values)
{
    boost::format format(text);
    ((void)(format % values), ...);
    return format.str();
}

} // namespace cli
