/*
 * Fills in the Japanese message templates with Qt's arg. Values that are text go into a single arg
 * call or into a piece of their own, and chained arg calls put a number first, so a marker inside
 * a value is never filled again later.
 */
#include "Texts.h"

#include "QtText.h"

#include "FileLock.h"
#include "SystemReason.h"

namespace texts {

namespace {

// Passes through std::string, so model::withReason joins message and reason, then the result comes
// back as a QString.
QString withReason(const QString& message, const std::string& reason)
{
    return toQString(model::withReason(message.toStdString(), reason));
}

} // namespace

// The line number is turned into text so that all three values fill in one call.
QString parseError(const QString& parserMessage, const QString& file, int line)
{
    return ui("XMLフォーマットが正しくありません。\n%1\nファイル: %2\n場所: %3行目")
        .arg(parserMessage, file, QString::number(line));
}

QString formatError(const QString& message, const QString& nodePath)
{
    return ui("%1\n場所: %2").arg(message, nodePath);
}

QString importCounts(int added, int updated)
{
    return ui("%1個の項目を追加、%2個の項目を更新しました。").arg(QString::number(added), QString::number(updated));
}

QString cannotOpen(const QString& file, const std::string& reason)
{
    return withReason(ui("ファイル: %1 を開くことができません。").arg(file), reason);
}

QString cannotCreate(const QString& file, const std::string& reason)
{
    return withReason(ui("ファイル:%1 を開くことができません。").arg(file), reason);
}

QString cannotWrite(const QString& file, const std::string& reason)
{
    return withReason(ui("'%1'に書き込むことができません。").arg(file), reason);
}

QString reloadedFile(const QString& file)
{
    return ui("%1 を読み込み直しました。").arg(file);
}

// With instanceOff set, the longer sentence also says each start opens its own window.
QString stateFolderUnusable(const QString& folder, bool instanceOff)
{
    if (instanceOff)
        return ui("状態フォルダ %1 "
                  "がこのユーザー専用ではないため、復旧用のコピーは作られず、起動のたびに新しいウィンドウが開きます。")
            .arg(folder);
    return ui("状態フォルダ %1 がこのユーザー専用ではないため、復旧用のコピーは作られません。").arg(folder);
}

QString recoveryQuestion(const QString& file, const QString& copyTime, bool changedOnDisk)
{
    // The file and the copy time are filled into separate pieces, so neither value can be read as
    // a marker for the other.
    QString text = ui("%1 には、前回保存されずに終了した変更が残っています。").arg(file)
                   + ui("\n（コピーの日時: %1）").arg(copyTime);
    // The note about the disk goes before the question, so the question stays last.
    if (changedOnDisk)
        text += ui("\nこのファイルはその後、他のプログラムによって変更されています。");
    return text + ui("\n復元しますか？\n「いいえ」で変更を破棄し、「キャンセル」で後で決めます。");
}

QString cannotReadRecovery(const QString& copy)
{
    return ui("復元用のコピー %1 を読み込めません。コピーはそのまま残してあります。").arg(copy);
}

// Not passed through ui: for example "a.cht: reason [Infinite HP]", that is file, reason and cheat
// name.
QString skippedCheat(const QString& file, const QString& reason, const QString& name)
{
    return QStringLiteral("%1: %2 [%3]").arg(file, reason, name);
}

// Sums every reason's count for the headline, then adds one line per reason whose count is above
// zero, turning the index into an ImportSkip for its text. For example, 10 imported with skipped
// counts {2, 0, 1} gives a headline of 10 and 3, then two lines.
QString chtImportCounts(std::size_t imported, const std::array<std::size_t, model::ImportSkipCount>& skipped)
{
    std::size_t total = 0;
    for (const std::size_t count : skipped)
        total += count;
    QString text = ui("%1個のチートをインポートし、%2個をスキップしました。")
                       .arg(QString::number(imported), QString::number(total));
    for (std::size_t reason = 0; reason < skipped.size(); ++reason)
        if (skipped[reason] > 0)
            text += ui("\n%1: %2個")
                        .arg(toQString(model::importSkipText(static_cast<model::ImportSkip>(reason))),
                             QString::number(skipped[reason]));
    return text;
}

QString fileBusy(const QString& file)
{
    // The lock's busy message goes first, through ui, and the file goes on the line below.
    return QStringLiteral("%1\n%2").arg(ui(model::LockBusyMessage), file);
}

// Lines follow the order: changed, then merge (only when canMerge), then reload (always), then
// overwrite (only when saving).
QString changedOnBothSides(const QString& file, bool canMerge, bool saving)
{
    QString text = ui("%1 は他のプログラムによって変更されています。").arg(file);
    if (canMerge)
        text += ui("\n「まとめる」で両方の変更を残します。");
    text += ui("\n「読み込み直す」でディスク上の内容だけにします。");
    if (saving)
        text += ui("\n「上書き」でこちらの内容だけを保存します。");
    return text;
}

QString readOnlyMarker()
{
    return ui(" [読み取り専用]");
}

QString readOnlyFile(const QString& file)
{
    return ui("%1 は読み取り専用のため保存できません。\n「名前をつけて保存」で別の場所に保存できます。").arg(file);
}

QString readOnlyFolder(const QString& file, const QString& folder)
{
    return ui("%1 を保存できません。フォルダ %2 が読み取り専用のため、保存に使う一時ファイルを作れません。\n"
              "「名前をつけて保存」で別の場所に保存できます。")
        .arg(file, folder);
}

QString otherConsolesFile(const QString& file, const QString& itsConsole, const QString& console)
{
    return ui("%1 は「%2」のコードファイルです。そのコードは「%3」では正しくない場合があります。\n"
              "それでもインポートしますか？")
        .arg(file, itsConsole, console);
}

QString recentGone(const QString& path)
{
    return ui("%1 はもうありません。最近使ったフォルダの一覧から外しました。").arg(path);
}

QString chooseExportFolder()
{
    return ui("RetroArchのチートファイルを書き出すフォルダを選択");
}

QString chtFilesExist(int count)
{
    return ui("%1個のファイルがすでにあります。上書きしますか？").arg(count);
}

// The count is an integer and fills first; the folder fills last, so nothing later reads markers
// in its name.
QString chtFilesWritten(int count, const QString& folder)
{
    return ui("%1個のRetroArchチートファイルを %2 に書き出しました。").arg(count).arg(folder);
}

QString databaseEmptiesHistory()
{
    return ui("データベースからのCRCの追加は元に戻せないため、何か追加されると、このゲーム機の元に戻す履歴は"
              "空になります。\n続けますか？");
}

QString dontAskAgainThisRun()
{
    return ui("エディタを閉じるまで、この確認を表示しない(&D)");
}

QString databaseCounts(int versions, int games)
{
    // When no versions were added, the message leaves out the note about the emptied undo history.
    if (versions == 0)
        return ui("データベースに、まだないCRCはありませんでした。");
    return ui("データベースから%1個のバージョン（うち新しいゲーム%2個）を追加しました。\n"
              "この追加は元に戻せないため、元に戻す履歴は空になりました。")
        .arg(versions)
        .arg(games);
}

QString savedAs(const QString& file)
{
    return ui("%1 に保存しました。").arg(file);
}

QString invalidPastedCodes(int count, const QString& console)
{
    return ui("貼り付けたコードのうち %1 個は %2 のコードとして正しくありません。").arg(count).arg(console);
}

QString mergeButton()
{
    return ui("まとめる(&M)");
}

QString overwriteButton()
{
    return ui("上書き(&O)");
}

QString reloadButton()
{
    return ui("読み込み直す(&R)");
}

QString mergeConflictsTitle()
{
    return ui("変更のまとめ");
}

QString mergeConflictsExplanation()
{
    return ui("次の項目は両方で違うように変更されています。チェックした項目はディスク上の内容を、"
              "それ以外はこちらの内容を残します。");
}

QStringList mergeConflictsColumns()
{
    return {ui("項目"), ui("こちらの内容"), ui("ディスク上の内容")};
}

QString romChoiceTitle()
{
    return ui("ROMの選択");
}

QString romChoiceExplanation()
{
    return ui("次のタイトルは、DATのROMが1つに決まりませんでした。タイトルごとにROMを選んでください。"
              "ROMを選ばなかったタイトルのチートはスキップします。");
}

QString romChoiceTitlesLabel()
{
    return ui("タイトル(&T):");
}

QString romChoiceRomsLabel()
{
    return ui("このタイトルのROM(&R):");
}

QStringList romChoiceTitleColumns()
{
    // The "ROM" heading is built directly rather than through ui, as are all headings of the ROM
    // list.
    return {ui("タイトル"), ui("チート数"), QStringLiteral("ROM")};
}

QStringList romChoiceRomColumns()
{
    return {QStringLiteral("ROM"), QStringLiteral("CRC"), ui("システム")};
}

QString skipRom()
{
    return ui("スキップ");
}

QString keepAllMineButton()
{
    return ui("すべてこちら(&A)");
}

QString takeAllTheirsButton()
{
    return ui("すべてディスク上(&D)");
}

QString removedSide()
{
    return ui("（削除）");
}

QString versionSide(const QString& version, int cheats)
{
    return ui("%1（コード %2 個）").arg(version).arg(cheats);
}

QString placeSide(const QString& game)
{
    return ui("ゲーム「%1」の下").arg(game);
}

QString createMissingFile(const QString& console)
{
    return ui("「%1」コードファイルがありません。\n新しく作成しますか？").arg(console);
}

QString deleteQuestion(const QString& item)
{
    return ui("「%1」を削除しますか？").arg(item);
}

QString duplicateCount(int count)
{
    return ui("%1個の重複アイテムがあります。").arg(count);
}

QString cannotOpenDropped(const QString& fileName)
{
    return ui("%1を開くことはできません。").arg(fileName);
}

QString moreLines(std::size_t count)
{
    return ui("…ほか%1行").arg(count);
}

QString importQuestion(const QString& file, const QString& console)
{
    return ui("'%1'の内容を「%2」にインポートします。").arg(file, console);
}

// Expects at least one file. One file gives its name alone; three files give the first name plus
// "ほか2個のファイル".
QString chosenFiles(const QStringList& files)
{
    if (files.size() == 1)
        return files.first();
    return ui("%1 ほか%2個のファイル").arg(files.first()).arg(files.size() - 1);
}

// The byte count goes straight into arg, so the message shows the full length of the code.
QString codeTooLong(std::size_t bytes)
{
    return ui("コードが長すぎるため（%1バイト）、ここでは編集できません。").arg(bytes);
}

} // namespace texts
