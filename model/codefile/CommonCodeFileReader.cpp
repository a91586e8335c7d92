#include "CommonCodeFileReader.h"

#include "CheatAsWritten.h"
#include "CodeFileVocabulary.h"
#include "CodeFormat.h"
#include "DecodedTexts.h"
#include "DuplicateMarker.h"
#include "Exceptions.h"
#include "FileWindow.h"
#include "HexCode.h"
#include "NodeArena.h"
#include "TextArena.h"
#include "XmlLexer.h"

#include <utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace model {

namespace {

// Thrown inside the reader when the file leaves the common shape.
struct NotCommon {};

class CommonShapeReader {
public:
    CommonShapeReader(const char* text, std::size_t size, CommonShapeSink& sink, const ReadProgress& progress)
        : at_(text, size), sink_(sink), progress_(progress)
    {
    }

    void read(TextPart part)
    {
        sink_.textResumes(at_.position());
        readPart(part);
        sink_.textLeaves(at_.position());
    }

private:
    void readPart(TextPart part)
    {
        const bool startsInDatabase = part == TextPart::Middle || part == TextPart::Tail;
        const bool databaseOpen = startsInDatabase || readDatabaseStart();
        if (part == TextPart::Head || part == TextPart::Middle) {
            if (!databaseOpen)
                throw NotCommon();
            // Games up to the end of the text, where the next part goes on.
            for (at_.skipSpace(); !at_.atEnd(); at_.skipSpace()) {
                readGame();
                tellProgress();
            }
            return;
        }
        if (databaseOpen) {
            while (!closingTagFollows()) {
                readGame();
                tellProgress();
            }
        }
        tellProgress();
        at_.skipSpace();
        if (!at_.atEnd())
            throw NotCommon();
    }

    // Up to and with the start tag of "database"; whether that has content.
    bool readDatabaseStart()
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
        const Attributes& database = startTag(vocabulary::Database);
        if (database[FormatVersionField] != vocabulary::FormatVersion)
            throw NotCommon();
        return database.hasContent;
    }

    // The attributes the format knows; the first of a name counts, others are skipped.
    enum Field { TitleField, CrcField, HackerField, NameField, FormatField, FormatVersionField, FieldCount };

    // The values of one start tag, pointing into the text or into decodedTexts_.
    struct Attributes {
        std::string_view values[FieldCount];
        bool seen[FieldCount] = {};
        bool hasContent = false;
        // Values are only valid where seen: a new tag clears the flags, not the values.
        std::string_view operator[](Field field) const { return seen[field] ? values[field] : std::string_view(); }
    };

    // The game's texts go once the sink and the progress have been told.
    void tellProgress()
    {
        sink_.gameRead();
        if (progress_) {
            sink_.textLeaves(at_.position());
            const std::string_view rest = progress_(at_.position());
            at_ = xml::Cursor(rest.data(), rest.size());
            sink_.textResumes(rest.data());
        }
        decodedTexts_.clear();
    }

    void readGame()
    {
        const bool hasContent = startTag(vocabulary::Game).hasContent;
        sink_.game(attributes_[TitleField]);
        if (hasContent) {
            while (!closingTagFollows())
                readVersion();
        }
    }

    void readVersion()
    {
        const bool hasContent = startTag(vocabulary::Version).hasContent;
        sink_.version(attributes_[CrcField], attributes_[TitleField]);
        if (hasContent) {
            while (!closingTagFollows())
                readCheat();
        }
    }

    void readCheat()
    {
        at_.skipSpace();
        const char* const start = at_.position();
        sink_.cheatStarts(start);
        CheatTexts cheat;
        std::string_view asWritten;
        if (const char* end = readCheatAsWritten(start, at_.end(), cheat, decodedTexts_)) {
            asWritten = std::string_view(start, static_cast<std::size_t>(end - start));
            at_.advance(asWritten.size());
        } else {
            cheat = readCheatElement();
        }
        CodeFormat format;
        try {
            format = formatFromName(cheat.format);
        } catch (const std::runtime_error&) {
            throw NotCommon();
        }
        // Past the cheat limit the parser decides between that and a later syntax error.
        if (!sink_.cheat(cheat.name, cheat.hacker, format, cheat.code, asWritten))
            throw NotCommon();
    }

    // A cheat element of any layout; one without a format is of the raw one.
    CheatTexts readCheatElement()
    {
        const Attributes& attributes = startTag(vocabulary::Cheat);
        CheatTexts cheat;
        cheat.format = attributes.seen[FormatField] ? attributes.values[FormatField] : formatName(Formats::Raw);
        cheat.hacker = attributes[HackerField];
        cheat.name = attributes[NameField];
        if (attributes.hasContent) {
            at_.skipSpace();
            if (!at_.atEnd() && at_.peek() != '<') {
                cheat.code = withoutTrailingSpace(decoded('<'));
                if (cheat.code.empty())
                    throw NotCommon();
            }
            if (!closingTagFollows())
                throw NotCommon();
        }
        return cheat;
    }

    // "<name attributes>" or "<name attributes/>", after optional whitespace.
    const Attributes& startTag(std::string_view name)
    {
        at_.skipSpace();
        if (!at_.startsWith("<"))
            throw NotCommon();
        at_.advance();
        // The element's name runs up to the first character that ends a name.
        if (!at_.startsWith(name) || !xml::endsElementName(at_.peek(name.size())))
            throw NotCommon();
        at_.advance(name.size());
        readAttributes();
        if (at_.startsWith("/>")) {
            at_.advance(2);
        } else if (at_.startsWith(">")) {
            at_.advance();
            attributes_.hasContent = true;
        } else {
            throw NotCommon();
        }
        return attributes_;
    }

    void readAttributes()
    {
        std::fill(std::begin(attributes_.seen), std::end(attributes_.seen), false);
        attributes_.hasContent = false;
        at_.skipSpace();
        while (!at_.atEnd() && !xml::endsAttributeName(at_.peek())) {
            const char* nameStart = at_.position();
            at_.skipName(xml::endsAttributeName);
            const std::optional<Field> field =
                fieldNamed(std::string_view(nameStart, static_cast<std::size_t>(at_.position() - nameStart)));
            at_.skipSpace();
            if (!at_.startsWith("="))
                throw NotCommon();
            at_.advance();
            at_.skipSpace();
            const char quote = at_.peek();
            if (quote != '"' && quote != '\'')
                throw NotCommon();
            at_.advance();
            const std::string_view value = decoded(quote);
            if (field && !attributes_.seen[*field]) {
                attributes_.values[*field] = value;
                attributes_.seen[*field] = true;
            }
            at_.advance();
            at_.skipSpace();
        }
    }

    static std::optional<Field> fieldNamed(std::string_view name)
    {
        // By length first: one comparison for most names.
        switch (name.size()) {
        case vocabulary::Crc.size(): return name == vocabulary::Crc ? std::optional(CrcField) : std::nullopt;
        case vocabulary::Name.size(): return name == vocabulary::Name ? std::optional(NameField) : std::nullopt;
        case vocabulary::Title.size(): return name == vocabulary::Title ? std::optional(TitleField) : std::nullopt;
        case vocabulary::Hacker.size():
            static_assert(vocabulary::Format.size() == 6 && vocabulary::FormatVersionAttribute.size() == 6);
            if (name == vocabulary::Hacker)
                return HackerField;
            if (name == vocabulary::Format)
                return FormatField;
            return name == vocabulary::FormatVersionAttribute ? std::optional(FormatVersionField) : std::nullopt;
        default: return std::nullopt;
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

    // Text up to `stop` with references decoded; stops before `stop`. A text without
    // references is handed back where it stands; one with them is decoded into a text of
    // the reader's, kept until the game ends.
    std::string_view decoded(char stop)
    {
        const char* runStart = at_.position();
        at_.skipText(stop);
        if (at_.peek() == stop && !at_.atEnd())
            return {runStart, static_cast<std::size_t>(at_.position() - runStart)};
        return decodedFrom(runStart, stop);
    }

    // The rare part of decoded(), kept out of line so that the common one stays small.
    __attribute__((noinline)) std::string_view decodedFrom(const char* runStart, char stop)
    {
        std::string& buffer = decodedTexts_.next();
        buffer.append(runStart, at_.position());
        for (;;) {
            if (at_.atEnd() || at_.peek() == '\0')
                throw NotCommon();
            if (at_.peek() == stop)
                return buffer;
            decodeReference(buffer);
            runStart = at_.position();
            at_.skipText(stop);
            buffer.append(runStart, at_.position());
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

    static std::string_view withoutTrailingSpace(std::string_view text)
    {
        while (!text.empty() && xml::isSpace(text.back()))
            text.remove_suffix(1);
        return text;
    }

    xml::Cursor at_;
    CommonShapeSink& sink_;
    const ReadProgress& progress_;
    Attributes attributes_;
    // The texts of the current game that held references, decoded.
    DecodedTexts decodedTexts_;
};

// Builds the tree of what is read, marking its duplicates when asked.
class TreeSink : public CommonShapeSink {
public:
    explicit TreeSink(int* duplicates) : duplicates_(duplicates)
    {
        if (duplicates)
            marker_.emplace();
    }

    void game(std::string_view title) override
    {
        endGame();
        game_ = nodes_.make(NodeType::Game);
        game_->title = NodeText(title, texts_);
        root->appendChild(game_);
        if (marker_)
            marker_->game(*game_);
    }

    void version(std::string_view crc, std::string_view title) override
    {
        endVersion();
        version_ = nodes_.make(NodeType::Version);
        version_->crc = NodeText(crc, texts_);
        version_->title = NodeText(title, texts_);
        versions_.push_back(version_);
        if (marker_)
            marker_->version(*version_);
    }

    bool cheat(std::string_view name, std::string_view hacker, CodeFormat format, std::string_view code,
               std::string_view) override
    {
        if (cheats_.size() >= static_cast<std::size_t>(MaxCheatsPerVersion))
            return false;
        Node::Ptr cheat = nodes_.make(NodeType::Cheat);
        cheat->title = NodeText(name, texts_, TextArena::Reuse::Recent);
        cheat->hacker = NodeText(hacker, texts_, TextArena::Reuse::Recent);
        cheat->format = format;
        cheat->code = NodeText(code, texts_);
        if (marker_)
            marker_->cheat(*cheat);
        cheats_.push_back(std::move(cheat));
        return true;
    }

    void gameRead() override { endGame(); }

    // The tree, once the reader has read all of it.
    Node::Ptr finished()
    {
        endGame();
        if (marker_)
            *duplicates_ = marker_->finish(*root);
        return root;
    }

    const Node::Ptr root = std::make_shared<Node>(NodeType::Root);

private:
    // The cheats of a version join it together when it ends, and the versions of a game
    // when the game ends: each list then takes its room from the node arena's pages at
    // once, rather than growing on the heap.
    void endVersion()
    {
        if (!cheats_.empty())
            version_->adoptChildren(cheats_, nodes_);
    }
    void endGame()
    {
        endVersion();
        if (!versions_.empty())
            game_->adoptChildren(versions_, nodes_);
    }

    NodeArena nodes_;
    TextArena texts_;
    Node::Ptr game_;
    Node::Ptr version_;
    std::vector<Node::Ptr> versions_;
    std::vector<Node::Ptr> cheats_;
    int* duplicates_;
    std::optional<DuplicateMarker> marker_;
};

} // namespace

bool readCommonShape(const char* text, std::size_t size, CommonShapeSink& sink, const ReadProgress& progress,
                     TextPart part)
{
    try {
        CommonShapeReader(text, size, sink, progress).read(part);
        return true;
    } catch (const NotCommon&) {
        return false;
    }
}

bool readCommonShape(FileWindow& window, CommonShapeSink& sink, TextPart part)
{
    const std::string_view text = window.text();
    return readCommonShape(
               text.data(), text.size(), sink, [&window](const char* position) { return window.moveTo(position); },
               part)
           && window.holdsTheRest();
}

Node::Ptr readCommonCodeFile(const char* text, std::size_t size, const ReadProgress& progress, int* duplicates)
{
    TreeSink tree(duplicates);
    return readCommonShape(text, size, tree, progress) ? tree.finished() : nullptr;
}

Node::Ptr readCommonCodeFile(FileWindow& window, int* duplicates)
{
    TreeSink tree(duplicates);
    return readCommonShape(window, tree) ? tree.finished() : nullptr;
}

} // namespace model
