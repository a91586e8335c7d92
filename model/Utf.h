#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <string_view>

namespace model {

// Invalid UTF-8 becomes U+FFFD; never throws.
std::u16string toUtf16(std::string_view utf8);
// Lone surrogates become U+FFFD; never throws.
std::string toUtf8(std::u16string_view utf16);
// Paths are bytes here; they are read as UTF-8.
std::u16string pathToUtf16(const boost::filesystem::path& path);

} // namespace model
