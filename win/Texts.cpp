#include "Texts.h"

namespace texts {

QString parseError(const QString& parserMessage, const QString& file, int line)
{
    return QStringLiteral("XMLフォーマットが正しくありません。\n%1\nファイル: %2\n場所: %3行目")
        .arg(parserMessage, file, QString::number(line));
}

QString importCounts(int added, int updated)
{
    return QStringLiteral("%1個の項目を追加、%2個の項目を更新しました。").arg(QString::number(added), QString::number(updated));
}

} // namespace texts
