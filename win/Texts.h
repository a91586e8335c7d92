#pragma once

#include <QString>

// Messages of the editor that take values. Each is filled in one step, so that a value
// holding "%1" (a folder name, a parser's text) is shown as it is.
namespace texts {

QString parseError(const QString& parserMessage, const QString& file, int line);
QString importCounts(int added, int updated);

} // namespace texts
