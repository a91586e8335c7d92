/*
 * Converts text between the model's UTF-8 or UTF-16 and Qt's QString; paths pass through UTF-8
 * bytes.
 */
#include "QtText.h"

#include "Utf.h"

QString toQString(std::string_view utf8)
{
    return toQString(model::toUtf16(utf8));
}

QString toQString(const std::u16string& utf16)
{
    // QChar and char16_t are each one UTF-16 code unit, so the buffer is copied unit for unit.
    return QString(reinterpret_cast<const QChar*>(utf16.data()), static_cast<qsizetype>(utf16.size()));
}

std::string toUtf8(const QString& text)
{
    return model::toUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

QString pathText(const boost::filesystem::path& path)
{
    return toQString(path.string());
}

boost::filesystem::path toPath(const QString& path)
{
    return boost::filesystem::path(toUtf8(path));
}
