#include "CommonCodeFileReader.h"

#include "CodeFormat.h"
#include "Exceptions.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace model {

namespace {

// Thrown inside the reader when the file leaves the common shape.
struct NotCommon {};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters that end an element name or an attribute name for the XML parser.
struct CharacterClasses {
    bool endsElementName[256] = {};
    bool endsAttributeName[256] = {};

    CharacterClasses()
    {
        for (unsigned char c : std::string_view(" \t\n\r/>?\0", 8))
            endsElementName[c] = true;
        for (unsigned char c : std::string_view(" \t\n\r\0!\"'/<=>?", 14))
            endsAttributeName[c] = true;
    }
};

const CharacterClasses classes;

bool endsElementName(char c) { return classes.endsElementName[static_cast<unsigned char>(c)]; }
bool endsAttributeName(char c) { return classes.endsAttributeName[static_cast<unsigned char>(c)]; }

void appendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class CommonShapeReader {
public:
    CommonShapeReader(const char* text, std::size_t size) : at_(text), end_(text + size) {}

    Node::Ptr read()
    {
        if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0)
            at_ += 3;
        skipSpace();
        while (startsWith("<?")) {
            at_ += 2;  // "<?>" does not end itself
            const char* close = static_cast<const char*>(memmem(at_, static_cast<std::size_t>(end_ - at_), "?>", 2));
            if (!close)
                throw NotCommon();
            at_ = close + 2;
            skipSpace();
        }
        auto root = std::make_shared<Node>(NodeType::Root);
        Attributes database = startTag("database");
        if (database.fmtver != "1.0")
            throw NotCommon();
        if (database.hasContent) {
            while (!closingTagFollows())
                readGame(*root);
        }
        skipSpace();
        if (at_ != end_)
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
            skipSpace();
            if (at_ != end_ && *at_ != '<') {
                node->code = decoded('<');
                trimTrailingSpace(node->code);
                if (node->code.empty())
                    throw NotCommon();
            }
            if (!closingTagFollows())
                throw NotCommon();
        }
        try {
            version.appendChild(std::move(node));
        } catch (const code_error&) {
            throw NotCommon();  // the parser decides between this and a later syntax error
        }
    }

    // "<name attributes>" or "<name attributes/>", after optional whitespace.
    Attributes startTag(const char* name)
    {
        skipSpace();
        if (!startsWith("<"))
            throw NotCommon();
        ++at_;
        const char* nameStart = at_;
        while (at_ != end_ && !endsElementName(*at_))
            ++at_;
        if (std::string_view(nameStart, static_cast<std::size_t>(at_ - nameStart)) != name)
            throw NotCommon();
        Attributes attributes;
        readAttributes(attributes);
        if (startsWith("/>")) {
            at_ += 2;
        } else if (startsWith(">")) {
            ++at_;
            attributes.hasContent = true;
        } else {
            throw NotCommon();
        }
        return attributes;
    }

    void readAttributes(Attributes& attributes)
    {
        bool seenTitle = false, seenCrc = false, seenHacker = false, seenName = false, seenFmtver = false;
        skipSpace();
        while (at_ != end_ && !endsAttributeName(*at_)) {
            const char* nameStart = at_;
            while (at_ != end_ && !endsAttributeName(*at_))
                ++at_;
            const std::string_view name(nameStart, static_cast<std::size_t>(at_ - nameStart));
            skipSpace();
            if (!startsWith("="))
                throw NotCommon();
            ++at_;
            skipSpace();
            if (at_ == end_ || (*at_ != '"' && *at_ != '\''))
                throw NotCommon();
            const char quote = *at_++;
            std::string value = decoded(quote);
            ++at_;
            // The first attribute of a name counts.
            auto keepFirst = [&](bool& seen, std::string& field) {
                if (!seen)
                    field = std::move(value);
                seen = true;
            };
            if (name == "title") keepFirst(seenTitle, attributes.title);
            else if (name == "CRC") keepFirst(seenCrc, attributes.crc);
            else if (name == "hacker") keepFirst(seenHacker, attributes.hacker);
            else if (name == "name") keepFirst(seenName, attributes.name);
            else if (name == "format") keepFirst(attributes.hasFormat, attributes.format);
            else if (name == "fmtver") keepFirst(seenFmtver, attributes.fmtver);
            skipSpace();
        }
    }

    // "</anything>" ends the current element (closing names are not compared).
    bool closingTagFollows()
    {
        skipSpace();
        if (!startsWith("</"))
            return false;
        at_ += 2;
        while (at_ != end_ && !endsElementName(*at_))
            ++at_;
        skipSpace();
        if (!startsWith(">"))
            throw NotCommon();
        ++at_;
        return true;
    }

    // Text up to `stop` with references decoded; stops before `stop`.
    std::string decoded(char stop)
    {
        std::string out;
        const char* runStart = at_;
        while (at_ != end_ && *at_ != stop) {
            if (*at_ == '\0')
                throw NotCommon();
            if (*at_ != '&') {
                ++at_;
                continue;
            }
            out.append(runStart, at_);
            decodeReference(out);
            runStart = at_;
        }
        if (at_ == end_)
            throw NotCommon();
        out.append(runStart, at_);
        return out;
    }

    void decodeReference(std::string& out)
    {
        static const std::pair<const char*, char> named[] = {
            {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}, {"&gt;", '>'}, {"&lt;", '<'},
        };
        for (const auto& [entity, character] : named) {
            if (startsWith(entity)) {
                out += character;
                at_ += std::strlen(entity);
                return;
            }
        }
        if (!startsWith("&#"))
            throw NotCommon();
        at_ += 2;
        const bool hex = startsWith("x");
        if (hex)
            ++at_;
        unsigned long code = 0;
        int digits = 0;
        for (; at_ != end_ && digits <= 7; ++at_, ++digits) {
            const int digit = digitValue(*at_, hex);
            if (digit < 0)
                break;
            code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        }
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        if (digits == 0 || digits > 7 || code == 0 || code >= 0x110000 || surrogate || !startsWith(";"))
            throw NotCommon();
        ++at_;
        appendUtf8(out, code);
    }

    static int digitValue(char c, bool hex)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    static void trimTrailingSpace(std::string& text)
    {
        while (!text.empty() && isSpace(text.back()))
            text.pop_back();
    }

    void skipSpace()
    {
        while (at_ != end_ && isSpace(*at_))
            ++at_;
    }

    bool startsWith(std::string_view prefix) const
    {
        return static_cast<std::size_t>(end_ - at_) >= prefix.size() && std::memcmp(at_, prefix.data(), prefix.size()) == 0;
    }

    const char* at_;
    const char* end_;
};

} // namespace

Node::Ptr readCommonCodeFile(const char* text, std::size_t size)
{
    try {
        return CommonShapeReader(text, size).read();
    } catch (const NotCommon&) {
        return nullptr;
    }
}

} // namespace model
