#include "CommandTable.h"

const std::vector<CommandInfo>& commandTable()
{
    static const std::vector<CommandInfo> table = {
        {CmdOpen, "開く(&O)...\tCtrl+O", QKeySequence(QStringLiteral("Ctrl+O")), "フォルダを指定して開く\n開く"},
        {CmdOpenCodeFile, "コードファイルを開く(&E)...", {}, "コードファイルを開く\nコードファイルを開く"},
        {CmdSave, "保存(&S)\tCtrl+S", QKeySequence(QStringLiteral("Ctrl+S")), "作業中のファイルを上書きして保存\n保存"},
        {CmdSaveAs, "名前をつけて保存(&A)...", {}, ""},
        {CmdImportCodeFile,
         "コードファイルをインポート(&I)...",
         {},
         "コードファイルの内容をインポート\nコードファイルをインポート"},
        {CmdImportCheatsFolder,
         "Cheatsフォルダをインポート(&F)...",
         {},
         "Cheatsフォルダ内のコードファイルを一括でインポート"},
        {CmdImportRetroArch,
         "RetroArchチートをインポート(&R)...",
         {},
         "RetroArchのチートファイル(.cht)をDATファイルのCRCでインポート"},
        {CmdAddDatabase,
         "データベース(CRC)を追加(&G)...",
         {},
         "Zephyrboxで書き出したデータベース「game_database.xml」からCRCを追加"},
        {CmdExit, "終了(&X)", {}, "アプリケーションを終了\n終了"},
        {CmdUndo, "元に戻す(&U)\tCtrl+Z", QKeySequence(QStringLiteral("Ctrl+Z")),
         "直前に行った動作を元に戻す\n元に戻す"},
        {CmdRedo, "やり直す(&R)\tCtrl+Y", QKeySequence(QStringLiteral("Ctrl+Y")), "取り消した操作をやり直す\nやり直す"},
        {CmdAddGame, "ゲームの追加(&G)\t Ctrl+G", QKeySequence(QStringLiteral("Ctrl+G")),
         "新しいゲームを追加\nゲームを追加"},
        {CmdAddCrc, "CRCの追加(&V)\tCtrl+R", QKeySequence(QStringLiteral("Ctrl+R")), "新しいCRCを追加\nCRCを追加"},
        {CmdAddCode, "コードの追加(&K)\tCtrl+K", QKeySequence(QStringLiteral("Ctrl+K")),
         "新しいコードを追加\nコードを追加"},
        {CmdDuplicate, "複製(&C)\tCtrl+D", QKeySequence(QStringLiteral("Ctrl+D")), "選択項目を複製\n複製"},
        {CmdEdit, "編集(&E)\tF2", QKeySequence(QStringLiteral("F2")), "項目を編集\n編集"},
        {CmdDelete, "削除(&D)\tDel", {}, "選択している項目を削除\n削除"},
        {CmdFind, "検索(&F)\tCtrl+F", {}, "指定した文字列の検索\n検索"},
        {CmdFindNext, "次を検索(&N)\tF3", QKeySequence(QStringLiteral("F3")), "直前に行った動作を繰り返す\n繰り返し"},
        {CmdExpandAll, "すべて展開(&E)", {}, ""},
        {CmdCollapseAll, "すべて折りたたむ(&O)", {}, ""},
        {CmdToggleToolBar, "ツール バー(&T)", {}, "ツール バーの 表示/非表示\nツール バーの表示切り替え"},
        {CmdToggleStatusBar, "ステータス バー(&S)", {}, "ステータス バーの 表示/非表示\nステータス バーの表示切り替え"},
        {CmdAbout, "バージョン情報(&A)...", {}, "プログラム情報、バージョン、著作権を表示\nバージョン情報"},
    };
    return table;
}

const std::vector<int> FileMenu = {CmdOpen,
                                   CmdOpenCodeFile,
                                   CmdSave,
                                   CmdSaveAs,
                                   0,
                                   CmdImportCodeFile,
                                   CmdImportCheatsFolder,
                                   CmdImportRetroArch,
                                   CmdAddDatabase,
                                   0,
                                   CmdExit};
const std::vector<int> EditMenu = {CmdUndo,      CmdRedo, 0,         CmdAddGame, CmdAddCrc, CmdAddCode, 0,
                                   CmdDuplicate, CmdEdit, CmdDelete, 0,          CmdFind,   CmdFindNext};
const std::vector<int> ViewMenu = {CmdExpandAll, CmdCollapseAll, 0, CmdToggleToolBar, CmdToggleStatusBar};
const std::vector<int> HelpMenu = {CmdAbout};
const std::vector<int> ToolBarButtons = {CmdOpen,   CmdSave,    0, CmdImportCodeFile, 0, CmdAddGame,
                                         CmdAddCrc, CmdAddCode, 0, CmdDelete};
const std::vector<std::pair<int, const char*>> TreeContextMenu = {
    {CmdAddGame, "ゲームの追加(&G)"},
    {CmdAddCrc, "CRCの追加(&R)"},
    {CmdAddCode, "コードの追加(&K)"},
    {0, nullptr},
    {CmdDuplicate, "複製(&U)"},
    {0, nullptr},
    {CmdEdit, "編集(&E)"},
    {CmdDelete, "削除(&D)"},
    {0, nullptr},
    {CmdExpandAll, "すべて展開(&X)"},
    {CmdCollapseAll, "すべて折りたたむ(&O)"},
};
