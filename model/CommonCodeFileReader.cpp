#include "CommonCodeFileReader.h"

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
    CommonShapeReader(const char* text, std::size_t size, const std::function<void(const char*)>& readUpTo)
        : at_(text, size), readUpTo_(readUpTo)
    {
    }

    Node::Ptr read()
    {
        if (at_.startsWith("\xEF\xBB\xBF"))
            at_.advance(3);
        at_.skipSpace();
        while (at_.startsWith("<?")) {
            at_.advance(2); // "<?>" does not end itself
            if (!at_.skipPast("?>"))
                throw NotCommon();
            at_.skipSpace();
        }
        auto root = std::make_shared<Node>(NodeType::Root);
        Attributes database = startTag("database");
        if (database.fmtver != "1.0")
            throw NotCommon();
        if (database.hasContent) {
            while (!closingTagFollows()) {
                readGame(*root);
                if (readUpTo_)
                    readUpTo_(at_.position());
            }
        }
        at_.skipSpace();
        if (!at_.atEnd())
            throw NotCommon();
        return root;
    }

private:
    struct Attributes {
        std::string title, crc, hacker, name, format, fmtver;
        bool hasFormat = false;
        bool hasContent = false;
    };

    void readGame(Node& root)
    {
        Attributes game = startTag("game");
        auto node = std::make_shared<Node>(NodeType::Game);
        node->title = std::move(game.title);
        root.appendChild(node);
        if (game.hasContent) {
            while (!closingTagFollows())
                readVersion(*node);
        }
    }

    void readVersion(Node& game)
    {
        Attributes version = startTag("version");
        auto node = std::make_shared<Node>(NodeType::Version);
        node->crc = std::move(version.crc);
        node->title = std::move(version.title);
        game.appendChild(node);
        if (version.hasContent) {
            while (!closingTagFollows())
                readCheat(*node);
        }
    }

    void readCheat(Node& version)
    {
        Attributes cheat = startTag("cheat");
        auto node = std::make_shared<Node>(NodeType::Cheat);
        node->title = std::move(cheat.name);
        node->hacker = std::move(cheat.hacker);
        if (cheat.hasFormat) {
            try {
                node->format = formatFromName(cheat.format);
            } catch (const std::runtime_error&) {
                throw NotCommon();
            }
        }
        if (cheat.hasContent) {
            at_.skipSpace();
            if (!at_.atEnd() && at_.peek() != '<') {
                std::string code = decoded('<');
                trimTrailingSpace(code);
                node->code = code;
                if (node->code.empty())
                    throw NotCommon();
            }
            if (!closingTagFollows())
                throw NotCommon();
        }
        try {
            version.appendChild(std::move(node));
        } catch (const code_error&) {
            throw NotCommon(); // the parser decides between this and a later syntax error
        }
    }

    // "<name attributes>" or "<name attributes/>", after optional whitespace.
    Attributes startTag(const char* name)
    {
        at_.skipSpace();
        if (!at_.startsWith("<"))
            throw NotCommon();
        at_.advance();
        const char* nameStart = at_.position();
        at_.skipName(xml::endsElementName);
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
            at_.advance();
            // The first attribute of a name counts.
            auto keepFirst = [&](bool& seen, std::string& field) {
                if (!seen)
                    field = std::move(value);
                seen = true;
            };
            if (name == "title")
                keepFirst(seenTitle, attributes.title);
            else if (name == "CRC")
                keepFirst(seenCrc, attributes.crc);
            else if (name == "hacker")
                keepFirst(seenHacker, attributes.hacker);
            else if (name == "name")
                keepFirst(seenName, attributes.name);
            else if (name == "format")
                keepFirst(attributes.hasFormat, attributes.format);
            else if (name == "fmtver")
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
        const bool hex = at_.startsWith("x");
        if (hex)
            at_.advance();
        std::uint32_t code = 0;
        int digits = 0;
        for (; !at_.atEnd() && digits <= 7; at_.advance(), ++digits) {
            const int digit = digitValue(at_.peek(), hex);
            if (digit < 0)
                break;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        }
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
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
    const std::function<void(const char*)>& readUpTo_;
};

} // namespace

Node::Ptr readCommonCodeFile(const char* text, std::size_t size, const std::function<void(const char*)>& readUpTo)
{
    try {
        return CommonShapeReader(text, size, readUpTo).read();
    } catch (const NotCommon&) {
        return nullptr;
    }
}

} // namespace model
