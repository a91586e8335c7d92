/*
 * Reads code files of one narrow shape straight from their bytes and leaves everything else to the
 * general XML parser. CommonShapeReader walks the text with an xml::Cursor and throws NotCommon at
 * the first thing it does not handle; readCommonShape catches only that and returns false. As it
 * reads, it passes each game, version and cheat, in document order, to a CommonShapeSink. TreeSink
 * adds them to a tree under its root, with each version under the last game and each cheat under
 * the last version. readCommonCodeFile returns that root only when the whole text was read.
 */
#include "CommonCodeFileReader.h"

#include "CodeFileVocabulary.h"
#include "CodeFormat.h"
#include "Exceptions.h"
#include "HexCode.h"
#include "XmlLexer.h"

#include <utf8.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace model {

namespace {

// Thrown inside the reader when the file leaves the common shape.
struct NotCommon {};

class CommonShapeReader {
public:
    CommonShapeReader(const char* text, std::size_t size, CommonShapeSink& sink,
                      const std::function<void(const char*)>& readUpTo)
        : at_(text, size), sink_(sink), readUpTo_(readUpTo)
    {
    }

    void read()
    {
        // A UTF-8 byte order mark is skipped, then any number of declarations or processing
        // instructions, each of which only needs a later ?>.
        if (at_.startsWith("\xEF\xBB\xBF"))
            at_.advance(3);
        at_.skipSpace();
        while (at_.startsWith("<?")) {
            at_.advance(2); // "<?>" does not end itself
            if (!at_.skipPast("?>"))
                throw NotCommon();
            at_.skipSpace();
        }
        Attributes database = startTag(vocabulary::Database);
        // A file of any other format version is left to the parser.
        if (database.fmtver != vocabulary::FormatVersion)
            throw NotCommon();
        if (database.hasContent) {
            while (!closingTagFollows()) {
                readGame();
                if (readUpTo_)
                    readUpTo_(at_.position());
            }
        }
        // Only whitespace may follow the database element.
        at_.skipSpace();
        if (!at_.atEnd())
            throw NotCommon();
    }

private:
    // One struct serves every element, so attributes an element does not use are still read and
    // kept. Names not listed in readAttributes are parsed and dropped. hasFormat also tells a
    // present but empty format from a missing one.
    struct Attributes {
        std::string title, crc, hacker, name, format, fmtver;
        bool hasFormat = false;
        bool hasContent = false;
    };

    void readGame()
    {
        Attributes game = startTag(vocabulary::Game);
        sink_.game(std::move(game.title));
        if (game.hasContent) {
            while (!closingTagFollows())
                readVersion();
        }
    }

    void readVersion()
    {
        Attributes version = startTag(vocabulary::Version);
        sink_.version(std::move(version.crc), std::move(version.title));
        if (version.hasContent) {
            while (!closingTagFollows())
                readCheat();
        }
    }

    void readCheat()
    {
        Attributes cheat = startTag(vocabulary::Cheat);
        // Without a format attribute a cheat is Raw; a name that formatFromName rejects sends the
        // file to the parser.
        CodeFormat format = Formats::Raw;
        if (cheat.hasFormat) {
            try {
                format = formatFromName(cheat.format);
            } catch (const std::runtime_error&) {
                throw NotCommon();
            }
        }
        std::string code;
        if (cheat.hasContent) {
            // Whitespace before the code is skipped and trailing whitespace is trimmed after
            // decoding. So a text of only references to whitespace, such as &#32;, ends up empty
            // and sends the file to the parser.
            at_.skipSpace();
            if (!at_.atEnd() && at_.peek() != '<') {
                code = decoded('<');
                trimTrailingSpace(code);
                if (code.empty())
                    throw NotCommon();
            }
            // A child element, or anything else after the code text, leaves the common shape.
            if (!closingTagFollows())
                throw NotCommon();
        }
        // Past the cheat limit the parser decides between that and a later syntax error.
        if (!sink_.cheat(std::move(cheat.name), std::move(cheat.hacker), format, std::move(code)))
            throw NotCommon();
    }

    // "<name attributes>" or "<name attributes/>", after optional whitespace.
    Attributes startTag(std::string_view name)
    {
        at_.skipSpace();
        if (!at_.startsWith("<"))
            throw NotCommon();
        at_.advance();
        const char* nameStart = at_.position();
        at_.skipName(xml::endsElementName);
        // Start tag names must match exactly, unlike closing tags.
        if (std::string_view(nameStart, static_cast<std::size_t>(at_.position() - nameStart)) != name)
            throw NotCommon();
        Attributes attributes;
        readAttributes(attributes);
        if (at_.startsWith("/>")) {
            at_.advance(2);
        } else if (at_.startsWith(">")) {
            at_.advance();
            attributes.hasContent = true;
        } else {
            throw NotCommon();
        }
        return attributes;
    }

    void readAttributes(Attributes& attributes)
    {
        bool seenTitle = false, seenCrc = false, seenHacker = false, seenName = false, seenFmtver = false;
        at_.skipSpace();
        while (!at_.atEnd() && !xml::endsAttributeName(at_.peek())) {
            const char* nameStart = at_.position();
            at_.skipName(xml::endsAttributeName);
            const std::string_view name(nameStart, static_cast<std::size_t>(at_.position() - nameStart));
            at_.skipSpace();
            if (!at_.startsWith("="))
                throw NotCommon();
            at_.advance();
            at_.skipSpace();
            const char quote = at_.peek();
            if (quote != '"' && quote != '\'')
                throw NotCommon();
            at_.advance();
            std::string value = decoded(quote);
            // Steps over the closing quote that decoded stopped before.
            at_.advance();
            // The first attribute of a name counts.
            auto keepFirst = [&](bool& seen, std::string& field) {
                if (!seen)
                    field = std::move(value);
                seen = true;
            };
            if (name == vocabulary::Title)
                keepFirst(seenTitle, attributes.title);
            else if (name == vocabulary::Crc)
                keepFirst(seenCrc, attributes.crc);
            else if (name == vocabulary::Hacker)
                keepFirst(seenHacker, attributes.hacker);
            else if (name == vocabulary::Name)
                keepFirst(seenName, attributes.name);
            else if (name == vocabulary::Format)
                keepFirst(attributes.hasFormat, attributes.format);
            else if (name == vocabulary::FormatVersionAttribute)
                keepFirst(seenFmtver, attributes.fmtver);
            at_.skipSpace();
        }
    }

    // "</anything>" ends the current element (closing names are not compared).
    bool closingTagFollows()
    {
        at_.skipSpace();
        if (!at_.startsWith("</"))
            return false;
        at_.advance(2);
        at_.skipName(xml::endsElementName);
        at_.skipSpace();
        if (!at_.startsWith(">"))
            throw NotCommon();
        at_.advance();
        return true;
    }

    // Text up to `stop` with references decoded; stops before `stop`.
    std::string decoded(char stop)
    {
        std::string out;
        for (;;) {
            const char* runStart = at_.position();
            // Plain bytes are copied in runs; only the stop character, an ampersand or a NUL byte
            // ends a run, and a NUL or the end of the text fails.
            at_.skipWhile([stop](char c) { return c != stop && c != '&' && c != '\0'; });
            out.append(runStart, at_.position());
            if (at_.atEnd() || at_.peek() == '\0')
                throw NotCommon();
            if (at_.peek() == stop)
                return out;
            decodeReference(out);
        }
    }

    void decodeReference(std::string& out)
    {
        static const std::pair<const char*, char> named[] = {
            {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}, {"&gt;", '>'}, {"&lt;", '<'},
        };
        for (const auto& [entity, character] : named) {
            if (at_.startsWith(entity)) {
                out += character;
                at_.advance(std::strlen(entity));
                return;
            }
        }
        if (!at_.startsWith("&#"))
            throw NotCommon();
        at_.advance(2);
        // Only a lowercase x marks hexadecimal; in &#X41; the X is no decimal digit, so no digits
        // are read and the reference fails.
        const bool hex = at_.startsWith("x");
        if (hex)
            at_.advance();
        std::uint32_t code = 0;
        int digits = 0;
        // At most eight digits are read, and eight already fail, so the value cannot overflow
        // uint32_t. The longest accepted, such as &#x10FFFF; with six, stays under 0x110000 and is
        // appended as four UTF-8 bytes.
        for (; !at_.atEnd() && digits <= 7; at_.advance(), ++digits) {
            const int digit = digitValue(at_.peek(), hex);
            if (digit < 0)
                break;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        }
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        // &#0;, which the writer emits for a NUL byte, is rejected, so a file holding one goes to
        // the parser; surrogate code points fail too.
        if (digits == 0 || digits > 7 || code == 0 || code >= 0x110000 || surrogate || !at_.startsWith(";"))
            throw NotCommon();
        at_.advance();
        utf8::append(code, std::back_inserter(out));
    }

    static int digitValue(char c, bool hex)
    {
        if (hex)
            return hexDigitValue(c);
        return c >= '0' && c <= '9' ? c - '0' : -1;
    }

    static void trimTrailingSpace(std::string& text)
    {
        while (!text.empty() && xml::isSpace(text.back()))
            text.pop_back();
    }

    xml::Cursor at_;
    CommonShapeSink& sink_;
    const std::function<void(const char*)>& readUpTo_;
};

// Builds the tree of what is read.
class TreeSink : public CommonShapeSink {
public:
    void game(std::string&& title) override
    {
        // Each game becomes the current one, so the versions that follow are added to it; the
        // reader reports versions only inside a game, so game_ is set by then.
        game_ = std::make_shared<Node>(NodeType::Game);
        game_->title = title;
        root->appendChild(game_);
    }

    void version(std::string&& crc, std::string&& title) override
    {
        version_ = std::make_shared<Node>(NodeType::Version);
        version_->crc = crc;
        version_->title = title;
        game_->appendChild(version_);
    }

    bool cheat(std::string&& name, std::string&& hacker, CodeFormat format, std::string&& code) override
    {
        auto cheat = std::make_shared<Node>(NodeType::Cheat);
        cheat->title = name;
        cheat->hacker = hacker;
        cheat->format = format;
        cheat->code = code;
        // A code_error from appendChild becomes false; the reader then leaves the file to the
        // parser, which decides what is reported.
        try {
            version_->appendChild(std::move(cheat));
        } catch (const code_error&) {
            return false;
        }
        return true;
    }

    const Node::Ptr root = std::make_shared<Node>(NodeType::Root);

private:
    Node::Ptr game_;
    Node::Ptr version_;
};

} // namespace

bool readCommonShape(const char* text, std::size_t size, CommonShapeSink& sink,
                     const std::function<void(const char*)>& readUpTo)
{
    // Only NotCommon is caught; any other exception, from the sink or elsewhere, leaves this
    // function.
    try {
        CommonShapeReader(text, size, sink, readUpTo).read();
        return true;
    } catch (const NotCommon&) {
        return false;
    }
}

Node::Ptr readCommonCodeFile(const char* text, std::size_t size, const std::function<void(const char*)>& readUpTo)
{
    TreeSink tree;
    // On false, the tree built so far is dropped along with the sink.
    return readCommonShape(text, size, tree, readUpTo) ? tree.root : nullptr;
}

} // namespace model
