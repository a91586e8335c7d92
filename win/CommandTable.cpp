/*
 * Holds the one list of commands the editor knows, each with its menu label, bound key, status and
 * tooltip text and tool bar icon, together with the order in which the menus, the tool bar and the
 * tree's context menu show them. The menus and the tool bar name commands by id only, so their
 * labels and keys come from the table, while the context menu brings labels of its own. Every text
 * is a UTF-8 literal passed through N_, and each row keeps only the literal's pointer.
 */
#include "CommandTable.h"

#include "Translation.h"

using model::N_;

// Built once, on the first call, and kept for the program's life, so the returned reference stays
// valid for every caller.
const std::vector<CommandInfo>& commandTable()
{
    // A key written after a label's tab is only shown in the menu; a key is bound only through the
    // third field, which is empty on the rows that show Del, Alt+Shift+Up, Alt+Shift+Down and
    // Ctrl+F. The status text splits at its "\n" into the status bar part and the tooltip, so a
    // row with no "\n", or an empty text, yields only a first part.
    static const std::vector<CommandInfo> table = {
        {CmdOpen, N_("開く(&O)...\tCtrl+O"), QKeySequence(QStringLiteral("Ctrl+O")), N_("フォルダを指定して開く\n開く"),
         "open"},
        {CmdOpenCodeFile, N_("コードファイルを開く(&E)..."), {}, N_("コードファイルを開く\nコードファイルを開く")},
        {CmdSave, N_("保存(&S)\tCtrl+S"), QKeySequence(QStringLiteral("Ctrl+S")),
         N_("作業中のファイルを上書きして保存\n保存"), "save"},
        {CmdSaveAs, N_("名前をつけて保存(&A)..."), {}, ""},
        {CmdImportCodeFile,
         N_("コードファイルをインポート(&I)..."),
         {},
         N_("コードファイルの内容をインポート\nコードファイルをインポート"),
         "import"},
        {CmdImportCheatsFolder,
         N_("Cheatsフォルダをインポート(&F)..."),
         {},
         N_("Cheatsフォルダ内のコードファイルを一括でインポート")},
        {CmdImportRetroArch,
         N_("RetroArchチートをインポート(&R)..."),
         {},
         N_("RetroArchのチートファイル(.cht)をDATファイルのCRCでインポート")},
        {CmdExportRetroArch,
         N_("RetroArchチートをエクスポート(&T)..."),
         {},
         N_("このゲーム機のチートをRetroArchのチートファイル(.cht)として書き出す")},
        {CmdAddDatabase,
         N_("データベース(CRC)を追加(&G)..."),
         {},
         N_("Zephyrboxで書き出したデータベース「game_database.xml」からCRCを追加")},
        {CmdExit, N_("終了(&X)"), {}, N_("アプリケーションを終了\n終了")},
        {CmdUndo, N_("元に戻す(&U)\tCtrl+Z"), QKeySequence(QStringLiteral("Ctrl+Z")),
         N_("直前に行った動作を元に戻す\n元に戻す")},
        {CmdRedo, N_("やり直す(&R)\tCtrl+Y"), QKeySequence(QStringLiteral("Ctrl+Y")),
         N_("取り消した操作をやり直す\nやり直す")},
        {CmdAddGame, N_("ゲームの追加(&G)\t Ctrl+G"), QKeySequence(QStringLiteral("Ctrl+G")),
         N_("新しいゲームを追加\nゲームを追加"), "add-game"},
        {CmdAddCrc, N_("CRCの追加(&V)\tCtrl+R"), QKeySequence(QStringLiteral("Ctrl+R")),
         N_("新しいCRCを追加\nCRCを追加"), "add-crc"},
        {CmdAddCode, N_("コードの追加(&K)\tCtrl+K"), QKeySequence(QStringLiteral("Ctrl+K")),
         N_("新しいコードを追加\nコードを追加"), "add-code"},
        {CmdDuplicate, N_("複製(&C)\tCtrl+D"), QKeySequence(QStringLiteral("Ctrl+D")), N_("選択項目を複製\n複製")},
        {CmdEdit, N_("編集(&E)\tF2"), QKeySequence(QStringLiteral("F2")), N_("項目を編集\n編集")},
        {CmdDelete, N_("削除(&D)\tDel"), {}, N_("選択している項目を削除\n削除"), "delete"},
        {CmdMoveUp, N_("上へ移動(&P)\tAlt+Shift+Up"), {}, N_("選択している項目を一つ上へ移動\n上へ移動")},
        {CmdMoveDown, N_("下へ移動(&M)\tAlt+Shift+Down"), {}, N_("選択している項目を一つ下へ移動\n下へ移動")},
        {CmdSortGames, N_("ゲームを名前順に並べ替え(&T)"), {}, N_("このゲーム機のゲームを名前順に並べ替え")},
        {CmdFind, N_("検索(&F)\tCtrl+F"), {}, N_("指定した文字列の検索\n検索")},
        {CmdFindNext, N_("次を検索(&N)\tF3"), QKeySequence(QStringLiteral("F3")),
         N_("直前に行った動作を繰り返す\n繰り返し")},
        {CmdExpandAll, N_("すべて展開(&E)"), {}, ""},
        {CmdCollapseAll, N_("すべて折りたたむ(&O)"), {}, ""},
        {CmdToggleToolBar, N_("ツール バー(&T)"), {}, N_("ツール バーの 表示/非表示\nツール バーの表示切り替え")},
        {CmdToggleStatusBar,
         N_("ステータス バー(&S)"),
         {},
         N_("ステータス バーの 表示/非表示\nステータス バーの表示切り替え")},
        {CmdAbout, N_("バージョン情報(&A)..."), {}, N_("プログラム情報、バージョン、著作権を表示\nバージョン情報")},
    };
    return table;
}

// A 0 marks a separator; no CommandId is 0, so a separator can never be mistaken for a command.
const std::vector<int> FileMenu = {CmdOpen,
                                   CmdOpenCodeFile,
                                   CmdSave,
                                   CmdSaveAs,
                                   0,
                                   CmdImportCodeFile,
                                   CmdImportCheatsFolder,
                                   CmdImportRetroArch,
                                   CmdExportRetroArch,
                                   CmdAddDatabase,
                                   0,
                                   CmdExit};
const std::vector<int> EditMenu = {CmdUndo,     CmdRedo,      0,       CmdAddGame, CmdAddCrc,  CmdAddCode,
                                   0,           CmdDuplicate, CmdEdit, CmdDelete,  0,          CmdMoveUp,
                                   CmdMoveDown, CmdSortGames, 0,       CmdFind,    CmdFindNext};
const std::vector<int> ViewMenu = {CmdExpandAll, CmdCollapseAll, 0, CmdToggleToolBar, CmdToggleStatusBar};
const std::vector<int> HelpMenu = {CmdAbout};
// Each command listed here has a row in the table whose fifth field names an icon; the rows of the
// other commands leave that field null.
const std::vector<int> ToolBarButtons = {CmdOpen,   CmdSave,    0, CmdImportCodeFile, 0, CmdAddGame,
                                         CmdAddCrc, CmdAddCode, 0, CmdDelete};
// These labels drop the key text after the tab, and some access keys differ from the menu's (CRC
// takes R rather than V, Duplicate takes U rather than C). A pair {0, nullptr} is a separator.
const std::vector<std::pair<int, const char*>> TreeContextMenu = {
    {CmdAddGame, N_("ゲームの追加(&G)")},
    {CmdAddCrc, N_("CRCの追加(&R)")},
    {CmdAddCode, N_("コードの追加(&K)")},
    {0, nullptr},
    {CmdDuplicate, N_("複製(&U)")},
    {0, nullptr},
    {CmdEdit, N_("編集(&E)")},
    {CmdDelete, N_("削除(&D)")},
    {0, nullptr},
    {CmdMoveUp, N_("上へ移動(&P)")},
    {CmdMoveDown, N_("下へ移動(&M)")},
    {0, nullptr},
    {CmdExpandAll, N_("すべて展開(&X)")},
    {CmdCollapseAll, N_("すべて折りたたむ(&O)")},
};
