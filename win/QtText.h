#pragma once

#include <QString>

#include <boost/filesystem/path.hpp>

#include <string>
#include <string_view>

// Model texts are UTF-8; the window layer shows them as QString. Invalid UTF-8 becomes
// U+FFFD and lone surrogates become U+FFFD, never an exception.
QString toQString(std::string_view utf8);
std::string toUtf8(const QString& text);
QString toQString(const std::u16string& utf16);
QString pathText(const boost::filesystem::path& path);
boost::filesystem::path toPath(const QString& path);
