#include "CodeFilePrinter.h"

#include "ByteSearch.h"
#include "CodeFileVocabulary.h"

#include <algorithm>
#include <initializer_list>

namespace model {

namespace {

constexpr std::size_t ChunkSize = 1 << 20;
constexpr std::size_t SmallFileBytes = 64u << 10;
constexpr std::string_view LineEnd = "\r\n";
constexpr int NothingUnescaped = -1;
// More than the names, brackets, quotes, count and line ends of any one element take.
constexpr std::size_t ElementRoom = 256;
// An escaped byte takes at most six ("&quot;").
constexpr std::size_t MostPerEscapedByte = 6;

// The most bytes an element with these values can take.
std::size_t roomFor(std::initializer_list<std::string_view> values)
{
    std::size_t bytes = ElementRoom;
    for (const std::string_view value : values)
        bytes += MostPerEscapedByte * value.size();
    return bytes;
}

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

// A small file is printed in a small buffer; a large one's grows onto a huge page, where
// a chunk and what the element that ends it adds fit.
CodeFilePrinter::CodeFilePrinter(const std::function<void(std::string_view)>& writeChunk)
    : writeChunk_(&writeChunk), ownBuffer_(std::make_unique<TextBuffer>(SmallFileBytes)), out_(*ownBuffer_)
{
}

CodeFilePrinter::CodeFilePrinter(TextBuffer& out) : writeChunk_(nullptr), out_(out) {}

void CodeFilePrinter::startDatabase(bool hasGames)
{
    out_.makeRoom(roomFor({}));
    out_.put("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    out_.put(LineEnd);
    openStartTag(vocabulary::Database);
    attribute(vocabulary::FormatVersionAttribute, vocabulary::FormatVersion);
    closeStartTag(!hasGames);
}

void CodeFilePrinter::startGame(std::string_view title, bool hasVersions)
{
    out_.makeRoom(roomFor({title}));
    indent(1);
    openStartTag(vocabulary::Game);
    attribute(vocabulary::Title, title);
    closeStartTag(!hasVersions);
}

void CodeFilePrinter::startVersion(std::string_view crc, std::size_t cheats, std::string_view title)
{
    out_.makeRoom(roomFor({crc, title}));
    indent(2);
    openStartTag(vocabulary::Version);
    attribute(vocabulary::Crc, crc);
    attribute(vocabulary::CodeCount, std::to_string(cheats));
    attribute(vocabulary::Title, title);
    closeStartTag(cheats == 0);
}

void CodeFilePrinter::cheat(CodeFormat format, std::string_view hacker, std::string_view name, std::string_view code)
{
    const std::string_view formatText = formatName(format);
    out_.makeRoom(roomFor({formatText, hacker, name, code}));
    indent(3);
    openStartTag(vocabulary::Cheat);
    attribute(vocabulary::Format, formatText);
    attribute(vocabulary::Hacker, hacker);
    attribute(vocabulary::Name, name);
    if (code.empty()) {
        out_.put("/>");
    } else {
        out_.put('>');
        codeText(code);
        endTag(vocabulary::Cheat);
    }
    out_.put(LineEnd);
}

void CodeFilePrinter::cheatAsWritten(std::string_view element)
{
    out_.makeRoom(ElementRoom + element.size());
    indent(3);
    out_.put(element);
    out_.put(LineEnd);
}

void CodeFilePrinter::endVersion(std::size_t cheats)
{
    closeElement(cheats == 0, 2, vocabulary::Version);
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
    out_.put(std::string_view("\t\t\t", static_cast<std::size_t>(level)));
}

// A start tag either closes the element at once or opens a block of child lines.
void CodeFilePrinter::closeStartTag(bool childless)
{
    out_.put(childless ? "/>" : ">");
    out_.put(LineEnd);
}

void CodeFilePrinter::openStartTag(std::string_view name)
{
    out_.put('<');
    out_.put(name);
}

void CodeFilePrinter::closeElement(bool childless, int level, std::string_view name)
{
    if (childless)
        return;
    out_.makeRoom(roomFor({}));
    indent(level);
    endTag(name);
    out_.put(LineEnd);
}

void CodeFilePrinter::endTag(std::string_view name)
{
    out_.put("</");
    out_.put(name);
    out_.put('>');
}

// Double quotes unless the value holds one; then apostrophes, escaped inside.
void CodeFilePrinter::attribute(std::string_view name, std::string_view value)
{
    const char* const end = value.data() + value.size();
    const char* const special = firstSpecial(value.data(), end);
    const char quote = std::find(special, end, '"') == end ? '"' : '\'';
    out_.put(' ');
    out_.put(name);
    out_.put('=');
    out_.put(quote);
    out_.put(std::string_view(value.data(), static_cast<std::size_t>(special - value.data())));
    escaped(std::string_view(special, static_cast<std::size_t>(end - special)), quote == '"' ? '\'' : '"');
    out_.put(quote);
}

// A reader drops whitespace at the start of an element's text, so whitespace that really
// starts a code is written as character references.
void CodeFilePrinter::codeText(std::string_view code)
{
    std::size_t start = 0;
    for (; start < code.size() && isLeadingSpace(code[start]); ++start)
        out_.put("&#" + std::to_string(static_cast<int>(code[start])) + ";");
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
        if (!replacement)
            continue;
        out_.put(std::string_view(runStart, static_cast<std::size_t>(at - runStart)));
        out_.put(replacement);
        runStart = at + 1;
    }
    out_.put(std::string_view(runStart, static_cast<std::size_t>(end - runStart)));
}

void CodeFilePrinter::flush()
{
    if (!writeChunk_)
        return;
    if (out_.size() != 0)
        (*writeChunk_)(out_.text());
    out_.clear();
}

} // namespace model
