#pragma once

#include <QString>

// The editor's words. Messages that take values are filled in one step, so that a value
// holding "%1" (a folder name, a parser's text) is shown as it is.
namespace texts {

inline const QString ConfirmCaption = QStringLiteral("確認");
inline const QString FormatErrorCaption = QStringLiteral("フォーマットエラー");
inline const QString SaveChangesCaption = QStringLiteral("ファイルの保存");
inline const QString SaveChangesQuestion = QStringLiteral("現在のファイルは変更されています。保存しますか？");
inline const QString PendingInputQuestion = QStringLiteral("入力された値が保存されていません。保存しますか？");
inline const QString InputErrorCaption = QStringLiteral("入力エラー");
inline const QString ImportCaption = QStringLiteral("インポート");

QString parseError(const QString& parserMessage, const QString& file, int line);
QString formatError(const QString& message, const QString& nodePath);
QString importCounts(int added, int updated);
QString cannotOpen(const QString& file);
QString cannotCreate(const QString& file);
QString cannotWrite(const QString& file);
QString overwriteChangedFile(const QString& file);
QString reloadChangedFile(const QString& file);

} // namespace texts
