/*
 * Reads RetroArch .cht text line by line after dropping a leading UTF-8 byte order mark, and
 * splits each line at its first "=". Keys of the form cheatK_field fill a map keyed by K. Entries
 * may therefore come in any order or repeat, with later values winning, and the result is sorted
 * by K. Lines without "=" or without a key are gathered as stray lines. The first of them is
 * thrown unless the caller asked for the list and at least one cheat was found.
 */
#include "RetroArchCheats.h"

#include "CodeText.h"
#include "Exceptions.h"
#include "Translation.h"
#include "FileContent.h"
#include "Utf.h"

#include <charconv>
#include <map>
#include <optional>

namespace model {

namespace {

const char* const ExpectedEqualsMessage = N_("「=」がありません");
const char* const ExpectedKeyMessage = N_("キーがありません");

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// The value after "=": a quoted one with its escapes undone, or the bare text. A quote
// left open runs to the end of the line, as RetroArch reads it (real files have such
// lines).
std::string valueOf(std::string_view text)
{
    // Once trimmed, a value counts as quoted only when it starts with a quote; anything after the
    // closing quote is dropped, so `"ab" x` gives ab.
    text = trimmedLine(text);
    if (text.empty() || text.front() != '"')
        return std::string(text);
    std::string value;
    for (std::size_t at = 1; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"')
            return value;
        // "\n" and "\t" become a line feed and a tab, and any other escaped character stands for
        // itself ("\"" gives a quote). A backslash at the very end is kept as it is.
        if (c == '\\' && at + 1 < text.size()) {
            const char escaped = text[++at];
            value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        } else {
            value += c;
        }
    }
    return value;
}

// "cheatK_field" split into K and field; nothing for other keys.
std::optional<std::pair<long, std::string_view>> cheatKey(std::string_view key)
{
    constexpr std::string_view Prefix = "cheat";
    if (key.substr(0, Prefix.size()) != Prefix)
        return std::nullopt;
    key.remove_prefix(Prefix.size());
    long index = 0;
    // "cheat12_code" gives 12 and "code". "cheat_desc" is refused because no digits were read, and
    // "cheat-1_desc" because the index is negative.
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (error != std::errc() || end == key.data() || *end != '_' || index < 0)
        return std::nullopt;
    return std::pair{index, std::string_view(end + 1, static_cast<std::size_t>(key.data() + key.size() - end - 1))};
}

} // namespace

std::vector<RetroArchCheat> parseRetroArchCheats(std::string_view text, std::vector<StrayLine>* stray)
{
    std::vector<StrayLine> strayLines;
    if (text.substr(0, Utf8Mark.size()) == Utf8Mark)
        text.remove_prefix(Utf8Mark.size());
    std::map<long, RetroArchCheat> cheats;
    // Every line is counted, skipped ones included, so stray line numbers match the file.
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        const std::string_view content = trimmedLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (content.empty() || content.front() == '#')
            continue;
        const std::size_t equals = content.find('=');
        const std::string_view name = trimmedLine(content.substr(0, equals));
        // A line with no "=" reports the missing equals sign; "= x" has an "=" but an empty name,
        // so it reports the missing key.
        if (equals == std::string_view::npos || name.empty()) {
            strayLines.push_back(
                {line, translated(equals == std::string_view::npos ? ExpectedEqualsMessage : ExpectedKeyMessage)});
            continue;
        }
        // The value is everything after the first "=", so further "=" signs stay in it.
        const std::string value = valueOf(content.substr(equals + 1));
        const auto key = cheatKey(name);
        if (!key)
            continue;
        const auto [index, field] = *key;
        // The entry is created before its field is checked, so even an unknown field such as
        // "cheat3_address" alone yields a cheat 3 with empty description and code.
        RetroArchCheat& cheat = cheats[index];
        cheat.index = index;
        if (field == "desc")
            cheat.description = value;
        else if (field == "code")
            cheat.code = value;
        else if (field == "enable")
            cheat.enabled = value == "true";
    }
    // That such a cheat counts here means an unknown cheatK_ field is enough for stray lines to be
    // listed rather than thrown.
    if (!strayLines.empty() && (!stray || cheats.empty()))
        throw parse_error(strayLines.front().message, strayLines.front().line);
    if (stray)
        *stray = std::move(strayLines);
    std::vector<RetroArchCheat> ordered;
    ordered.reserve(cheats.size());
    // The map orders by number, so cheat10 follows cheat2, and gaps in the numbering leave no
    // empty entries.
    for (auto& [index, cheat] : cheats)
        ordered.push_back(std::move(cheat));
    return ordered;
}

std::vector<RetroArchCheat> readRetroArchCheats(const boost::filesystem::path& path, std::vector<StrayLine>* stray)
{
    return parseFileContent(path, [stray](const FileContent& content) {
        return parseRetroArchCheats({content.bytes.get(), content.size}, stray);
    });
}

} // namespace model
