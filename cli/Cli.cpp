/*
 * Holds the table of subcommands and drives one run of the tool. runCli picks the command by its
 * first argument and answers general help, --version and per-command help. It then parses the rest
 * into a CommandLine and sets the porcelain mode, the lock wait and the backup notice before
 * calling the command's run function. A usage_error thrown on that path becomes status 2 with the
 * command's usage line, and a stream_error becomes status 1. Both kinds of help are built from the
 * same table, so a command's options appear in its help only as the table lists them.
 */
#include "Command.h"

#include "Diagnostics.h"
#include "TextWrap.h"
#include "Wording.h"

#include "Exceptions.h"
#include "FileLock.h"
#include "InPlaceBackup.h"
#include "QuilletVersion.h"
#include "Utf.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace cli {

const std::vector<Command>& commands()
{
    using model::N_;
    // Built once, on first use. The order of entries is the order printHelp lists them in, and
    // each summary is Japanese marked with N_ and translated only when printed.
    static const std::vector<Command> table = {
        {"check",
         "check FILE...",
         N_("コードファイルを読み、ゲーム、バージョン、チートと重複の数を数える"),
         {},
         {},
         {},
         runCheck},
        {"format",
         "format FILE [-o OUT] [--force]",
         N_("コードファイルを標準のレイアウトで書き直す（-o がなければその場で）"),
         {"-o"},
         {"--force"},
         {},
         runFormat},
        {"validate",
         "validate CONSOLE [FILE|-]",
         N_("コードの行（FILE か標準入力から）をゲーム機（fc sfc pce md gba gb mk3）のコードとして確かめ、"
            "フォーマットを表示する"),
         {},
         {},
         {},
         runValidate},
        {"lint",
         "lint FILE... [--console KEY]",
         N_("コードファイルのすべてのチートのコードを確かめ、間違ったコードと間違ったフォーマット名を、チートの始まる"
            "行とともに標準出力に書く"),
         {"--console"},
         {},
         {},
         runLint},
        {"merge",
         "merge TARGET SOURCE... [-o OUT] [--log] [--force] [--any-console]",
         N_("コードファイルを TARGET にまとめる（-o がなければその場で）。読めないソースがあるとき、ソースの名前が別の"
            "ゲーム機を指すとき、何も変わらないときは何も書き込まない"),
         {"-o"},
         {"--log", "--force", "--any-console"},
         {},
         runMerge},
        {"merge-folder",
         "merge-folder TARGET_DIR SOURCE_DIR [--log] [--force]",
         N_("cheats フォルダの 7 つのコードファイルを別のフォルダのものにまとめる（どちらも「cheats」の上のフォルダでも"
            "よい。両方のフォルダに 7 つすべてが要る）"),
         {},
         {"--log", "--force"},
         {},
         runMergeFolder},
        {"add-db",
         "add-db TARGET DATABASE [--console KEY] [-o OUT] [--force]",
         N_("ゲームデータベースにあって TARGET にないバージョンを加える（ゲーム機は --console がなければ TARGET "
            "の名前から）"),
         {"--console", "-o"},
         {"--force"},
         {},
         runAddDb},
        {"import-cht",
         "import-cht TARGET CHT... --dat DAT... [--console KEY] [--author NAME] [-o OUT] [--log] [--force]",
         N_("RetroArch のチートファイル（またはそのフォルダ）を TARGET に取り込む。TARGET はまだなくてもよい。CRC は "
            "DAT "
            "ファイルから。このゲーム機が受け付けないチートは理由とともにスキップし、読めないファイルは報告して除く"),
         {"--console", "--author", "-o"},
         {"--log", "--force"},
         {"--dat"},
         runImportCht},
        {"export-cht",
         "export-cht FILE OUTDIR [--force]",
         N_("FILE のチートを RetroArch のチートファイルとして OUTDIR にバージョンごとに書き出す。名前はゲームの名前（"
            "名前で区別できないときは「 [CRC]」付き）。すでにあるファイルは --force のときだけ上書きする"),
         {},
         {"--force"},
         {},
         runExportCht},
        {"dups",
         "dups FILE",
         N_("重複しているゲーム、バージョン、チートをすべて、その行とパスで一覧にする"),
         {},
         {},
         {},
         runDups},
    };
    return table;
}

// Both limits are inclusive. check passes the largest size_t for "no upper limit", and add-db
// passes 2, 2 for exactly two.
void requirePositional(const CommandLine& line, std::size_t least, std::size_t most)
{
    const std::size_t count = line.positional().size();
    if (count < least)
        throw usageError(model::N_("引数が足りません"));
    if (count > most)
        throw usageError(model::N_("引数が多すぎます"));
}

namespace {

// The options every command takes, after its own.
constexpr const char* CommonOptions = " [--wait SECONDS] [--porcelain]";

std::string synopsisOf(const Command& command)
{
    // The common options are appended here, so every usage line shows them without each synopsis
    // repeating them.
    return std::string("quillet-cli ") + command.synopsis + CommonOptions;
}

// "usage: quillet-cli …", wrapped below the command's name.
void printUsage(std::ostream& out, const Command& command)
{
    out << wrapText(formatted(model::translated(model::N_("使い方: %1%")), synopsisOf(command)), 0, 4) << "\n";
}

void printParagraph(std::ostream& out, const char* japanese)
{
    out << wrapText(model::translated(japanese), 0, 0) << "\n";
}

void printHelp(std::ostream& out)
{
    using model::N_;
    printParagraph(out, N_("使い方: quillet-cli コマンド [引数]"));
    out << "\n";
    printParagraph(out, N_("Zephyrbox のチートコードファイルをウィンドウなしで編集し、確かめます。"));
    out << "\n";
    printParagraph(out, N_("コマンド:"));
    // The wrapText column numbers match the spaces printed before each text: two before a
    // synopsis, six before its summary.
    for (const Command& command : commands())
        out << "  " << wrapText(command.synopsis + std::string(CommonOptions), 2, 4) << "\n      "
            << wrapText(model::translated(command.summary), 6, 6) << "\n";
    out << "\n";
    printParagraph(out,
                   N_("読み込んだ後でディスク上で変わったファイルは、--force がなければ上書きしません。同じファイルへの"
                      "実行は順番を待ちます。--wait 秒数: 他のプログラムが使っているファイルを待つ時間（既定は 30、0 "
                      "なら待たない）。--porcelain: 数と要約をスクリプト向けの決まった英語で書く。"));
    out << "\n";
    printParagraph(out, N_("終了ステータス: 0 成功、1 入力を受け付けなかったか確認で問題が見つかった、2 使い方の誤り"));
}

// What an option does, for a command's --help: the command's own text for it, if it has
// one, else the option's.
const char* optionText(const Command& command, const std::string& option)
{
    using model::N_;
    // Keys are either an option or "command option", and a command's own key wins over the plain
    // one. Every option any command lists needs a plain entry, because texts.at throws
    // std::out_of_range otherwise.
    static const std::map<std::string, const char*> texts = {
        {"-o", N_("結果をファイルに書き戻さず、OUT に書く")},
        {"--force", N_("読み込んだ後でディスク上で変わったファイルも上書きする")},
        {"--log", N_("まとめたものを 1 つずつ書く")},
        {"import-cht --log", N_("取り込んだものとスキップしたチートを 1 つずつ書く")},
        {"--console", N_("ゲーム機: fc、sfc、pce、md、gba、gb、mk3（なければファイル名から）")},
        {"--author", N_("取り込むチートの作者")},
        {"--dat", N_("ゲームの CRC を示す No-Intro の DAT ファイル（clrmamepro のテキスト）")},
        {"--wait", N_("他のプログラムが使っているファイルを待つ秒数（既定は 30）")},
        {"--any-console", N_("名前が別のゲーム機を指すソースもまとめる")},
        {"--porcelain", N_("数と要約をスクリプト向けの決まった英語で書く")},
    };
    // Example: for import-cht and "--log" the key "import-cht --log" is found. For merge the key
    // "merge --log" is not, so the plain "--log" text is used.
    const auto own = texts.find(command.name + (" " + option));
    return model::translated(own != texts.end() ? own->second : texts.at(option));
}

// The option as it is written: "-o OUT", "--dat DAT...".
std::string optionForm(const std::string& option)
{
    // Options with no entry here are flags and print as themselves.
    static const std::map<std::string, const char*> values = {
        {"-o", " OUT"}, {"--console", " KEY"}, {"--author", " NAME"}, {"--wait", " SECONDS"}, {"--dat", " DAT..."}};
    const auto value = values.find(option);
    return option + (value != values.end() ? value->second : "");
}

void printCommandHelp(std::ostream& out, const Command& command)
{
    printUsage(out, command);
    out << "\n";
    printParagraph(out, command.summary);
    out << "\n";
    printParagraph(out, model::N_("オプション:"));
    // The set merges the three kinds of option and sorts them as strings. Help therefore lists
    // them alphabetically, with "--" options before "-o", since '-' sorts before 'o'.
    std::set<std::string> options = command.valueOptions;
    options.insert(command.flagOptions.begin(), command.flagOptions.end());
    options.insert(command.listOptions.begin(), command.listOptions.end());
    // --wait and --porcelain are accepted by every command (commandLineOf adds them), so every
    // command's help lists them.
    options.insert({"--wait", "--porcelain"});
    constexpr std::size_t TextColumn = 18;
    for (const std::string& option : options) {
        const std::string form = "  " + optionForm(option);
        // Pads the option form to column 18, and a form of 17 or more characters gets a single
        // space. Example: "  -o OUT" is 8 characters and gets 10 spaces; "  --any-console" is 15
        // and gets 3.
        out << form << std::string(TextColumn - std::min(form.size(), TextColumn - 1), ' ')
            << wrapText(optionText(command, option), TextColumn, TextColumn) << "\n";
    }
}

bool asksForHelp(const std::vector<std::string>& arguments)
{
    // Starts after the command name. Any "--help" or "-h" later on wins, even one given as an
    // option's value, as in "-o --help".
    return std::find_if(arguments.begin() + 1, arguments.end(),
                        [](const std::string& argument) { return argument == "--help" || argument == "-h"; })
           != arguments.end();
}

// The largest --wait accepted: 365 days in seconds.
constexpr double LongestWaitSeconds = 365.0 * 24 * 60 * 60;

// How long the command waits for a file another program is using (--wait SECONDS), and
// the line it prints once while it waits.
model::LockWait lockWaitOf(const CommandLine& line, std::ostream& err)
{
    model::LockWait wait;
    if (const std::optional<std::string> value = line.value("--wait")) {
        char* end = nullptr;
        // Rejects an empty value, text after the number, negatives and values over the limit. NaN
        // is rejected too, because both comparisons are false for it. Example: "1.5" becomes 1500
        // milliseconds.
        const double seconds = std::strtod(value->c_str(), &end);
        if (value->empty() || *end != '\0' || !(seconds >= 0 && seconds <= LongestWaitSeconds))
            throw usageError(model::N_("--wait には秒数を指定してください"));
        wait.limit = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    }
    // The callback keeps a reference to err, so err must outlive every use of the returned wait.
    wait.onWaiting = [&err](const boost::filesystem::path& file) {
        err << file.string() << ": " << model::translated(model::LockWaitingMessage) << std::endl;
    };
    return wait;
}

CommandLine commandLineOf(const Command& command, const std::vector<std::string>& arguments)
{
    // --wait and --porcelain are added to each command's own options, so the parser accepts them
    // for every command.
    std::set<std::string> valueOptions = command.valueOptions;
    valueOptions.insert("--wait");
    std::set<std::string> flagOptions = command.flagOptions;
    flagOptions.insert("--porcelain");
    return CommandLine(arguments, valueOptions, flagOptions, command.listOptions);
}

} // namespace

int runCli(const std::vector<std::string>& arguments, Streams& io)
{
    // Reset first, so a run with --porcelain does not leave it on for a later call of runCli.
    setPorcelain(false);
    // With no arguments, help goes to the error stream with status 2, while an explicit help
    // request goes to standard output with status 0.
    if (arguments.empty()) {
        printHelp(io.err);
        return Usage;
    }
    if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
        printHelp(io.out);
        return Success;
    }
    if (arguments[0] == "--version") {
        io.out << "quillet-cli " << QUILLET_VERSION << "\n";
        return Success;
    }
    // Looked up before the try block, so the usage_error handler can tell whether a command was
    // found and print its usage.
    const auto command = std::find_if(commands().begin(), commands().end(),
                                      [&](const Command& candidate) { return arguments[0] == candidate.name; });
    try {
        if (command == commands().end())
            throw usageError(model::N_("%1% というコマンドはありません（quillet-cli --help を見てください）"),
                             arguments[0]);
        // Help is checked before parsing, so "merge --help --bogus" prints help instead of failing
        // on the unknown option.
        if (asksForHelp(arguments)) {
            printCommandHelp(io.out, *command);
            return Success;
        }
        const CommandLine line = commandLineOf(*command, {arguments.begin() + 1, arguments.end()});
        setPorcelain(line.flag("--porcelain"));
        // The lock wait and the backup notice are set before command->run so they are in place for
        // it. Both callbacks hold io.err by reference.
        model::setLockWait(lockWaitOf(line, io.err));
        model::setBackupLeftAloneNotice(
            [&io](const boost::filesystem::path& file, const boost::filesystem::path& backup) {
                reportWarning(io.err, file.string(),
                              formatted(model::translated(model::BackupLeftAloneMessage), backup.string()));
            });
        return command->run(line, io);
    } catch (const model::stream_error& error) {
        // A lock that stayed busy, or a file that could not be locked.
        reportError(io.err, model::toUtf8(error.file), error.what());
        return Problems;
    } catch (const usage_error& error) {
        io.err << "quillet-cli: " << error.what() << "\n";
        // An unknown command has no usage line to add, only the message.
        if (command != commands().end())
            printUsage(io.err, *command);
        return Usage;
    }
}

} // namespace cli
