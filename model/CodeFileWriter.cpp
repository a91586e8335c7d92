/*
 * Turns a tree of games, versions and cheats into the text of a code file and writes it out.
 * CodeFilePrinter appends the XML to one string. It hands that string to a chunk callback after
 * any version that brings it to ChunkSize or more, and once more at the end. printCodeFile drives
 * the printer, and codeFileText gathers the chunks into one string. writeCodeFiles streams each
 * tree into its own AtomicFileWriter in three passes over all writers: write and finish, then
 * check, then commit.
 */
#include "CodeFileWriter.h"

#include "AtomicFileWriter.h"
#include "CodeFileVocabulary.h"
#include "CodeFormat.h"

#include <memory>
#include <string>

namespace model {

namespace {

// Flushing is tested only after a whole version, so a chunk can exceed this: a version that takes
// the text from 0.9 MiB to 1.1 MiB sends all 1.1 MiB at once.
constexpr std::size_t ChunkSize = 1 << 20;
constexpr std::string_view LineEnd = "\r\n";
// replacementFor compares this with the byte taken as unsigned char, 0 to 255, so -1 never matches
// and every special character is escaped.
constexpr int NothingUnescaped = -1;

// Builds the file text the way an indenting XML printer lays it out: one element a line,
// a tab per level, CR LF after every line and for every line feed inside a value.
class CodeFilePrinter {
public:
    explicit CodeFilePrinter(const std::function<void(std::string_view)>& writeChunk) : writeChunk_(writeChunk)
    {
        // A quarter more than ChunkSize leaves room for the overshoot of the last version before a
        // flush.
        out_.reserve(ChunkSize + ChunkSize / 4);
    }

    // The database element is self-closing when the root has no games; the final flush sends
    // whatever is left, however short.
    void print(const Node& root)
    {
        out_ += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
        out_ += LineEnd;
        openStartTag(vocabulary::Database);
        attribute(vocabulary::FormatVersionAttribute, vocabulary::FormatVersion);
        closeStartTag(root.children().empty());
        for (const Node::Ptr& game : root.children())
            printGame(*game);
        closeElement(root.children().empty(), 0, vocabulary::Database);
        flush();
    }

private:
    void printGame(const Node& game)
    {
        indent(1);
        openStartTag(vocabulary::Game);
        attribute(vocabulary::Title, game.title);
        closeStartTag(game.children().empty());
        for (const Node::Ptr& version : game.children())
            printVersion(*version);
        closeElement(game.children().empty(), 1, vocabulary::Game);
    }

    void printVersion(const Node& version)
    {
        indent(2);
        openStartTag(vocabulary::Version);
        attribute(vocabulary::Crc, version.crc);
        // The count written is the number of child nodes of the version, as decimal text.
        attribute(vocabulary::CodeCount, std::to_string(version.children().size()));
        attribute(vocabulary::Title, version.title);
        closeStartTag(version.children().empty());
        for (const Node::Ptr& cheat : version.children())
            printCheat(*cheat);
        closeElement(version.children().empty(), 2, vocabulary::Version);
        if (out_.size() >= ChunkSize)
            flush();
    }

    void printCheat(const Node& cheat)
    {
        indent(3);
        openStartTag(vocabulary::Cheat);
        attribute(vocabulary::Format, formatName(cheat.format));
        attribute(vocabulary::Hacker, cheat.hacker);
        attribute(vocabulary::Name, cheat.title);
        // An empty code gives a self-closing cheat; otherwise the code text follows the start tag
        // directly, and the end tag follows it on the same line.
        if (cheat.code.empty()) {
            out_ += "/>";
        } else {
            out_ += '>';
            codeText(cheat.code);
            endTag(vocabulary::Cheat);
        }
        out_ += LineEnd;
    }

    void indent(int level) { out_.append(static_cast<std::size_t>(level), '\t'); }

    // A start tag either closes the element at once or opens a block of child lines.
    void closeStartTag(bool childless)
    {
        out_ += childless ? "/>" : ">";
        out_ += LineEnd;
    }

    void openStartTag(std::string_view name)
    {
        out_ += '<';
        out_ += name;
    }

    void closeElement(bool childless, int level, std::string_view name)
    {
        if (childless)
            return;
        indent(level);
        endTag(name);
        out_ += LineEnd;
    }

    void endTag(std::string_view name)
    {
        out_ += "</";
        out_ += name;
        out_ += '>';
    }

    // Double quotes unless the value holds one; then apostrophes, escaped inside.
    void attribute(std::string_view name, std::string_view value)
    {
        // For the value a"b the attribute becomes name='a"b': the double quote stays raw and an
        // apostrophe would become &apos;. A value without a double quote goes in double quotes,
        // with apostrophes left raw.
        const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
        out_ += ' ';
        out_ += name;
        out_ += '=';
        out_ += quote;
        escaped(value, quote == '"' ? '\'' : '"');
        out_ += quote;
    }

    static bool isLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // A reader drops whitespace at the start of an element's text, so whitespace that
    // really starts a code is written as character references.
    void codeText(std::string_view code)
    {
        std::size_t start = 0;
        // A code starting with a tab and a space begins &#9;&#32;, and the rest is escaped
        // normally.
        for (; start < code.size() && isLeadingSpace(code[start]); ++start)
            out_ += "&#" + std::to_string(static_cast<int>(code[start])) + ";";
        escaped(code.substr(start), NothingUnescaped);
    }

    // Escapes the five XML characters except `unescaped`; a line feed becomes CR LF, and a
    // NUL byte (which would end the document for a reader) a character reference.
    void escaped(std::string_view text, int unescaped)
    {
        std::size_t runStart = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char* replacement = replacementFor(text[i], unescaped);
            if (!replacement)
                continue;
            out_.append(text.data() + runStart, i - runStart);
            out_ += replacement;
            runStart = i + 1;
        }
        out_.append(text.data() + runStart, text.size() - runStart);
    }

    static const char* replacementFor(char c, int unescaped)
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

    void flush()
    {
        if (!out_.empty())
            writeChunk_(out_);
        out_.clear();
    }

    // Held by reference: the printer lives only inside printCodeFile, while the caller's function
    // is still alive.
    const std::function<void(std::string_view)>& writeChunk_;
    std::string out_;
};

} // namespace

void printCodeFile(const Node& root, const std::function<void(std::string_view)>& writeChunk)
{
    CodeFilePrinter(writeChunk).print(root);
}

std::string codeFileText(const Node& root)
{
    std::string text;
    printCodeFile(root, [&](std::string_view chunk) { text += chunk; });
    return text;
}

FileStamp writeCodeFile(const boost::filesystem::path& path, const Node& root, std::optional<FileStamp> readStamp)
{
    return writeCodeFiles({{path, &root, readStamp}}).front();
}

std::vector<FileStamp> writeCodeFiles(const std::vector<CodeFileWrite>& files)
{
    // Each writer sits behind a unique_ptr, so the reference taken below stays valid when the
    // vector grows.
    std::vector<std::unique_ptr<AtomicFileWriter>> writers;
    for (const CodeFileWrite& file : files) {
        writers.push_back(std::make_unique<AtomicFileWriter>(file.path, file.readStamp));
        AtomicFileWriter& writer = *writers.back();
        printCodeFile(*file.root, [&](std::string_view chunk) { writer.write(chunk); });
        writer.finish();
    }
    // Every file is written and finished before the first check, and every check runs before the
    // first commit, so if a check throws, no file has been committed.
    for (const auto& writer : writers)
        writer->checkUnchanged();
    std::vector<FileStamp> stamps;
    for (const auto& writer : writers)
        stamps.push_back(writer->commit());
    return stamps;
}

void writeEmptyCodeFile(const boost::filesystem::path& path)
{
    // A lone root node prints as the declaration and a self-closing database element.
    writeCodeFile(path, Node(NodeType::Root));
}

} // namespace model
