#pragma once

#include "ImportSkip.h"
#include "UiText.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <string>

// The editor's words. Messages that take values are filled in one step, so that a value
// holding "%1" (a folder name, a parser's text) is shown as it is.
namespace texts {

inline QString confirmCaption()
{
    return ui("確認");
}
inline QString formatErrorCaption()
{
    return ui("フォーマットエラー");
}
inline QString saveChangesCaption()
{
    return ui("ファイルの保存");
}
inline QString saveChangesQuestion()
{
    return ui("現在のファイルは変更されています。保存しますか？");
}
inline QString pendingInputQuestion()
{
    return ui("入力された値が保存されていません。保存しますか？");
}
inline QString inputErrorCaption()
{
    return ui("入力エラー");
}
inline QString importCaption()
{
    return ui("インポート");
}
inline QString sameCrcExists()
{
    return ui("同じCRCがすでに存在しています。");
}
inline QString sameNameExists()
{
    return ui("同じ名前がすでに存在しています。");
}
inline QString sameTitleExists()
{
    return ui("同じゲームタイトルがすでに存在しています。");
}
inline QString addGameTitle()
{
    return ui("ゲームの追加");
}
inline QString editGameTitle()
{
    return ui("ゲームの編集");
}
inline QString addCrcTitle()
{
    return ui("CRCを追加");
}
inline QString editCrcTitle()
{
    return ui("CRCを編集");
}
inline QString duplicateCrcTitle()
{
    return ui("CRCを複製");
}
inline QString deleteCaption()
{
    return ui("削除の確認");
}
inline QString noticeCaption()
{
    return ui("通知");
}
inline QString duplicatedCrcNotice()
{
    return ui("複製したCRCは「00000000」に設定されます。");
}
inline QString duplicateCheckCaption()
{
    return ui("重複チェック");
}
inline QString writeFileQuestion()
{
    return ui("ファイルが更新されます。よろしいですか？");
}
inline QString chooseCheatsFolder()
{
    return ui("「cheats」フォルダを選択してください。");
}
inline QString chooseImportFolder()
{
    return ui("インポートする「cheats」フォルダを選択してください。");
}
inline QString openCodeFileFilter()
{
    return ui("コードファイル(*.xml *.txt);;すべてのファイル(*)");
}
inline QString saveCodeFileFilter()
{
    return ui("コードファイル(*.xml);;すべてのファイル(*)");
}
inline QString databaseFilter()
{
    return ui("ゲームデータベース(game_database.xml);;XMLファイル(*.xml);;すべてのファイル(*)");
}
inline QString chtFilter()
{
    return ui("RetroArchチート(*.cht);;すべてのファイル(*)");
}
inline QString datFilter()
{
    return ui("No-Intro DAT(*.dat);;すべてのファイル(*)");
}
inline QString chooseChtFiles()
{
    return ui("RetroArchのチートファイル(.cht)またはフォルダを選択");
}
inline QString chooseDatFiles()
{
    return ui("No-Intro DATファイルを選択");
}
inline QString importConfirmCaption()
{
    return ui("インポートの確認");
}
inline QString validCode()
{
    return ui("有効なコードです。");
}
inline QString duplicateCheat()
{
    return ui("すでに同名のチートが存在しています。");
}
inline QString cancelButton()
{
    return ui("キャンセル");
}
inline QString recoveryCaption()
{
    return ui("変更の復元");
}
inline QString firstInstanceNotAnswering()
{
    return ui("起動中のQuilletが応答しないため、新しいウィンドウで開きました。");
}

QString parseError(const QString& parserMessage, const QString& file, int line);
QString formatError(const QString& message, const QString& nodePath);
QString importCounts(int added, int updated);
QString cannotOpen(const QString& file, const std::string& reason);
QString cannotCreate(const QString& file, const std::string& reason);
QString cannotWrite(const QString& file, const std::string& reason);
QString reloadedFile(const QString& file);
// The state folder is not the user's own and private: no recovery copies, and (when
// `instanceOff`) every start opens a window of its own.
QString stateFolderUnusable(const QString& folder, bool instanceOff);
QString skippedCheat(const QString& file, const QString& reason, const QString& name);
// How many cheats an import of RetroArch files took and left, with a line per reason.
QString chtImportCounts(std::size_t imported, const std::array<std::size_t, model::ImportSkipCount>& skipped);
// A file another program changed while the user changed it too: on a save, or when the
// window is activated (without the choice to overwrite); merging needs the file as it was
// read.
QString changedOnBothSides(const QString& file, bool canMerge, bool saving);
QString mergeButton();
QString overwriteButton();
QString reloadButton();
QString mergeConflictsTitle();
QString mergeConflictsExplanation();
QStringList mergeConflictsColumns();
QString romChoiceTitle();
QString romChoiceExplanation();
QString romChoiceTitlesLabel();
QString romChoiceRomsLabel();
QStringList romChoiceTitleColumns();
QStringList romChoiceRomColumns();
QString skipRom();
QString keepAllMineButton();
QString takeAllTheirsButton();
QString removedSide();
QString versionSide(const QString& version, int cheats);
QString placeSide(const QString& game);
// After the path in the title bar of what cannot be saved where it is.
QString readOnlyMarker();
// A save refused by the file's own mode, or by its folder's.
QString readOnlyFile(const QString& file);
QString readOnlyFolder(const QString& file, const QString& folder);
// A code file to import is named for another console.
QString otherConsolesFile(const QString& file, const QString& itsConsole, const QString& console);
// A recent folder or file that is no longer there.
QString recentGone(const QString& path);
QString chooseExportFolder();
QString chtFilesExist(int count);
QString chtFilesWritten(int count, const QString& folder);
// Asked before a game database is added: the undo history will be emptied.
QString databaseEmptiesHistory();
QString dontAskAgainThisRun();
// What the game database added; the undo history is emptied when it added anything.
QString databaseCounts(int versions, int games);
// Save As wrote the document there.
QString savedAs(const QString& file);
// A paste brought codes that are not valid for the console.
QString invalidPastedCodes(int count, const QString& console);
QString recoveryQuestion(const QString& file, const QString& copyTime, bool changedOnDisk);
QString cannotReadRecovery(const QString& copy);
QString fileBusy(const QString& file);
QString createMissingFile(const QString& console);
QString deleteQuestion(const QString& item);
QString duplicateCount(int count);
QString cannotOpenDropped(const QString& fileName);
QString moreLines(std::size_t count);
QString importQuestion(const QString& file, const QString& console);
QString chosenFiles(const QStringList& files);
QString codeTooLong(std::size_t bytes);

} // namespace texts
