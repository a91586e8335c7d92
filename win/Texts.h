#pragma once

#include "ImportSkip.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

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
inline const QString SameCrcExists = QStringLiteral("同じCRCがすでに存在しています。");
inline const QString SameNameExists = QStringLiteral("同じ名前がすでに存在しています。");
inline const QString SameTitleExists = QStringLiteral("同じゲームタイトルがすでに存在しています。");
inline const QString AddGameTitle = QStringLiteral("ゲームの追加");
inline const QString EditGameTitle = QStringLiteral("ゲームの編集");
inline const QString AddCrcTitle = QStringLiteral("CRCを追加");
inline const QString EditCrcTitle = QStringLiteral("CRCを編集");
inline const QString DuplicateCrcTitle = QStringLiteral("CRCを複製");
inline const QString DeleteCaption = QStringLiteral("削除の確認");
inline const QString NoticeCaption = QStringLiteral("通知");
inline const QString DuplicatedCrcNotice = QStringLiteral("複製したCRCは「00000000」に設定されます。");
inline const QString DuplicateCheckCaption = QStringLiteral("重複チェック");
inline const QString WriteFileQuestion = QStringLiteral("ファイルが更新されます。よろしいですか？");
inline const QString ChooseCheatsFolder = QStringLiteral("「cheats」フォルダを選択してください。");
inline const QString ChooseImportFolder = QStringLiteral("インポートする「cheats」フォルダを選択してください。");
inline const QString OpenCodeFileFilter = QStringLiteral("コードファイル(*.xml *.txt);;すべてのファイル(*)");
inline const QString SaveCodeFileFilter = QStringLiteral("コードファイル(*.xml);;すべてのファイル(*)");
inline const QString DatabaseFilter =
    QStringLiteral("ゲームデータベース(game_database.xml);;XMLファイル(*.xml);;すべてのファイル(*)");
inline const QString ChtFilter = QStringLiteral("RetroArchチート(*.cht);;すべてのファイル(*)");
inline const QString DatFilter = QStringLiteral("No-Intro DAT(*.dat);;すべてのファイル(*)");
inline const QString ChooseChtFiles = QStringLiteral("RetroArchのチートファイル(.cht)またはフォルダを選択");
inline const QString ChooseDatFiles = QStringLiteral("No-Intro DATファイルを選択");
inline const QString ImportConfirmCaption = QStringLiteral("インポートの確認");
inline const QString ValidCode = QStringLiteral("有効なコードです。");
inline const QString DuplicateCheat = QStringLiteral("すでに同名のチートが存在しています。");
inline const QString CancelButton = QStringLiteral("キャンセル");
inline const QString RecoveryCaption = QStringLiteral("変更の復元");
inline const QString FirstInstanceNotAnswering =
    QStringLiteral("起動中のQuilletが応答しないため、新しいウィンドウで開きました。");

QString parseError(const QString& parserMessage, const QString& file, int line);
QString formatError(const QString& message, const QString& nodePath);
QString importCounts(int added, int updated);
QString cannotOpen(const QString& file);
QString cannotCreate(const QString& file);
QString cannotWrite(const QString& file);
QString reloadedFile(const QString& file);
QString skippedCheat(const QString& file, const QString& reason, const QString& name);
// How many cheats an import of RetroArch files took and left, with a line per reason.
QString chtImportCounts(std::size_t imported, const std::array<std::size_t, model::ImportSkipCount>& skipped);
QString recoveryQuestion(const QString& file, bool changedOnDisk);
QString cannotReadRecovery(const QString& copy);
QString fileBusy(const QString& file);
QString overwriteChangedFile(const QString& file);
QString reloadChangedFile(const QString& file);
QString createMissingFile(const QString& console);
QString deleteQuestion(const QString& item);
QString duplicateCount(int count);
QString cannotOpenDropped(const QString& fileName);
QString moreLines(std::size_t count);
QString importQuestion(const QString& file, const QString& console);
QString chosenFiles(const QStringList& files);
QString codeTooLong(std::size_t bytes);

} // namespace texts
