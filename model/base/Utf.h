#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <string_view>

namespace model {

// Invalid UTF-8 becomes U+FFFD; never throws.
std::u16string toUtf16(std::string_view utf8);
// Lone surrogates become U+FFFD; never throws.
std::string toUtf8(std::u16string_view utf16);
// The longest beginning of `text` of at most `maxBytes` bytes that ends on a character
// boundary (bytes that are not UTF-8 count as characters of their own).
std::size_t utf8Boundary(std::string_view text, std::size_t maxBytes);
// `text` itself when it has at most `maxBytes` bytes, else such a beginning and "…".
std::string cutText(std::string_view text, std::size_t maxBytes);
// Paths are bytes here; they are read as UTF-8.
std::u16string pathToUtf16(const boost::filesystem::path& path);

} // namespace model
