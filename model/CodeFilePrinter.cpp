/*
 * Writes a code tree as XML, building the text in a buffer that is handed to writeChunk in pieces.
 * Callers send start and end events for the database, games, versions and cheats in nesting order,
 * and each event appends tab-indented lines ending in CR LF. The buffer is flushed when it has
 * reached ChunkSize at the end of a version, and always at endDatabase, so the last bytes are
 * written only once endDatabase is called. Text is escaped so a reader gets the same strings back.
 */
#include "CodeFilePrinter.h"

#include "ByteSearch.h"
#include "CodeFileVocabulary.h"

#include <algorithm>

namespace model {

namespace {

constexpr std::size_t ChunkSize = 1 << 20;
constexpr std::string_view LineEnd = "\r\n";
// Passed as `unescaped` when every special character must be replaced; no unsigned char equals -1.
constexpr int NothingUnescaped = -1;

bool isLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first character from `at` on that escaping may change, or `end`.
const char* firstSpecial(const char* at, const char* end)
{
    return findAnyOf<'&', '<', '>', '\'', '"', '\n', '\0'>(at, end);
}

const char* replacementFor(char c, int unescaped)
{
    // The character that matches the quote not in use is left as it is, such as an apostrophe
    // inside a double-quoted value.
    if (static_cast<unsigned char>(c) == unescaped)
        return nullptr;
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    case '\n': return "\r\n";
    case '\0': return "&#0;";
    default: return nullptr;
    }
}

} // namespace

CodeFilePrinter::CodeFilePrinter(const std::function<void(std::string_view)>& writeChunk) : writeChunk_(writeChunk)
{
    // The extra quarter leaves room for output that goes past ChunkSize before endVersion flushes
    // it.
    out_.reserve(ChunkSize + ChunkSize / 4);
}

void CodeFilePrinter::startDatabase(bool hasGames)
{
    out_ += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    out_ += LineEnd;
    openStartTag(vocabulary::Database);
    attribute(vocabulary::FormatVersionAttribute, vocabulary::FormatVersion);
    closeStartTag(!hasGames);
}

void CodeFilePrinter::startGame(std::string_view title, bool hasVersions)
{
    indent(1);
    openStartTag(vocabulary::Game);
    attribute(vocabulary::Title, title);
    closeStartTag(!hasVersions);
}

void CodeFilePrinter::startVersion(std::string_view crc, std::size_t cheats, std::string_view title)
{
    indent(2);
    openStartTag(vocabulary::Version);
    attribute(vocabulary::Crc, crc);
    attribute(vocabulary::CodeCount, std::to_string(cheats));
    attribute(vocabulary::Title, title);
    // `cheats` also chooses whether the version element closes at once, so it must be the number
    // of cheat calls that follow.
    closeStartTag(cheats == 0);
}

void CodeFilePrinter::cheat(CodeFormat format, std::string_view hacker, std::string_view name, std::string_view code)
{
    indent(3);
    openStartTag(vocabulary::Cheat);
    attribute(vocabulary::Format, formatName(format));
    attribute(vocabulary::Hacker, hacker);
    attribute(vocabulary::Name, name);
    // An empty code gives a self-closing cheat element with no text.
    if (code.empty()) {
        out_ += "/>";
    } else {
        out_ += '>';
        codeText(code);
        endTag(vocabulary::Cheat);
    }
    out_ += LineEnd;
}

void CodeFilePrinter::endVersion(std::size_t cheats)
{
    closeElement(cheats == 0, 2, vocabulary::Version);
    // Flushes happen only here and in endDatabase, so every chunk ends after a version's closing
    // line or at the end of the database.
    if (out_.size() >= ChunkSize)
        flush();
}

void CodeFilePrinter::endGame(bool hasVersions)
{
    closeElement(!hasVersions, 1, vocabulary::Game);
}

void CodeFilePrinter::endDatabase(bool hasGames)
{
    closeElement(!hasGames, 0, vocabulary::Database);
    flush();
}

void CodeFilePrinter::indent(int level)
{
    // Levels range from 0 to 3, taking that many tabs from a three-tab literal.
    out_.append("\t\t\t", static_cast<std::size_t>(level));
}

// A start tag either closes the element at once or opens a block of child lines.
void CodeFilePrinter::closeStartTag(bool childless)
{
    out_ += childless ? "/>" : ">";
    out_ += LineEnd;
}

void CodeFilePrinter::openStartTag(std::string_view name)
{
    out_ += '<';
    out_ += name;
}

void CodeFilePrinter::closeElement(bool childless, int level, std::string_view name)
{
    if (childless)
        return;
    indent(level);
    endTag(name);
    out_ += LineEnd;
}

void CodeFilePrinter::endTag(std::string_view name)
{
    out_ += "</";
    out_ += name;
    out_ += '>';
}

// Double quotes unless the value holds one; then apostrophes, escaped inside.
void CodeFilePrinter::attribute(std::string_view name, std::string_view value)
{
    const char* const end = value.data() + value.size();
    const char* const special = firstSpecial(value.data(), end);
    // Example: a value holding "hi" (with its double quotes) is written between apostrophes, and
    // any apostrophe inside it becomes &apos;. A value with no double quote keeps double quotes
    // and leaves its apostrophes unescaped. The search starts at `special` because no earlier byte
    // can be a double quote.
    const char quote = std::find(special, end, '"') == end ? '"' : '\'';
    out_ += ' ';
    out_ += name;
    out_ += '=';
    out_ += quote;
    // The bytes before the first special character are copied unchanged in one append.
    out_.append(value.data(), static_cast<std::size_t>(special - value.data()));
    escaped(std::string_view(special, static_cast<std::size_t>(end - special)), quote == '"' ? '\'' : '"');
    out_ += quote;
}

// A reader drops whitespace at the start of an element's text, so whitespace that really
// starts a code is written as character references.
void CodeFilePrinter::codeText(std::string_view code)
{
    std::size_t start = 0;
    for (; start < code.size() && isLeadingSpace(code[start]); ++start)
        out_ += "&#" + std::to_string(static_cast<int>(code[start])) + ";";
    escaped(code.substr(start), NothingUnescaped);
}

// Escapes the five XML characters except `unescaped`; a line feed becomes CR LF, and a NUL
// byte (which would end the document for a reader) a character reference.
void CodeFilePrinter::escaped(std::string_view text, int unescaped)
{
    const char* const end = text.data() + text.size();
    const char* runStart = text.data();
    for (const char* at = runStart;; ++at) {
        at = firstSpecial(at, end);
        if (at == end)
            break;
        const char* replacement = replacementFor(*at, unescaped);
        // The quote that is left alone stays in the current run and is copied with the run later.
        if (!replacement)
            continue;
        out_.append(runStart, static_cast<std::size_t>(at - runStart));
        out_ += replacement;
        runStart = at + 1;
    }
    // Copies the run after the last replacement, or the whole text when nothing was replaced.
    out_.append(runStart, static_cast<std::size_t>(end - runStart));
}

void CodeFilePrinter::flush()
{
    // An empty buffer is never passed to writeChunk.
    if (!out_.empty())
        writeChunk_(out_);
    out_.clear();
}

} // namespace model
