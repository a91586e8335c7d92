#include "CheatAsWritten.h"

#include "ByteSearch.h"
#include "CodeFileVocabulary.h"
#include "DecodedTexts.h"
#include "XmlLexer.h"

#include <cstring>
#include <string>

namespace model {

namespace {

constexpr std::string_view FormatStart = "<cheat format=\"";
constexpr std::string_view HackerStart = "\" hacker=\"";
constexpr std::string_view NameStart = "\" name=\"";
constexpr std::string_view ChildlessEnd = "\"/>";
constexpr std::string_view CodeStart = "\">";
constexpr std::string_view EndTag = "</cheat>";
// The references the printer writes in these texts, and what they stand for.
struct Reference {
    std::string_view text;
    char character;
};
constexpr Reference References[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};

static_assert(FormatStart.substr(1, 5) == vocabulary::Cheat && FormatStart.substr(7, 6) == vocabulary::Format);
static_assert(HackerStart.substr(2, 6) == vocabulary::Hacker && NameStart.substr(2, 4) == vocabulary::Name);
static_assert(EndTag.substr(2, 5) == vocabulary::Cheat);

class LayoutScan {
public:
    LayoutScan(const char* at, const char* end, DecodedTexts& decoded) : at_(at), end_(end), decoded_(decoded) {}

    const char* position() const { return at_; }

    bool literal(std::string_view text)
    {
        if (static_cast<std::size_t>(end_ - at_) < text.size() || std::memcmp(at_, text.data(), text.size()) != 0)
            return false;
        at_ += text.size();
        return true;
    }

    // An attribute value in double quotation marks, up to them.
    bool value(std::string_view& value)
    {
        return writtenUpTo('"', value, [](const char* at, const char* end) {
            return findAnyOf<'"', '&', '<', '>', '\n', '\0'>(at, end);
        });
    }

    // A code up to the end tag, with no white space at either end (which the reader drops,
    // or the printer writes as references).
    bool code(std::string_view& code)
    {
        return writtenUpTo('<', code,
                           [](const char* at, const char* end) {
                               return findAnyOf<'<', '&', '>', '\'', '"', '\n', '\0'>(at, end);
                           })
               && !code.empty() && !xml::isSpace(code.front()) && !xml::isSpace(code.back());
    }

private:
    // A text up to `stop` as the printer writes it: `special` finds the next character it
    // escapes (or `stop`), of which only the printer's own references may stand there. A
    // text with references is decoded as it is scanned, into a text of `decoded_`.
    template <typename FindSpecial> bool writtenUpTo(char stop, std::string_view& text, FindSpecial special)
    {
        const char* const start = at_;
        std::string* decoded = nullptr; // from the first reference on
        const char* run = start;
        const char* found = special(run, end_);
        for (; found != end_ && *found == '&'; found = special(run, end_)) {
            const Reference* reference = referenceAt(found);
            if (!reference)
                return false;
            if (!decoded)
                decoded = &decoded_.next();
            decoded->append(run, found).push_back(reference->character);
            run = found + reference->text.size();
        }
        if (found == end_ || *found != stop)
            return false;
        text = decoded ? std::string_view(decoded->append(run, found))
                       : std::string_view(start, static_cast<std::size_t>(found - start));
        at_ = found;
        return true;
    }

    // The printer's reference at `at`, or nothing when none stands there.
    const Reference* referenceAt(const char* at) const
    {
        for (const Reference& reference : References) {
            if (static_cast<std::size_t>(end_ - at) >= reference.text.size()
                && std::memcmp(at, reference.text.data(), reference.text.size()) == 0)
                return &reference;
        }
        return nullptr;
    }

    const char* at_;
    const char* const end_;
    DecodedTexts& decoded_;
};

} // namespace

const char* readCheatAsWritten(const char* at, const char* end, CheatTexts& texts, DecodedTexts& decoded)
{
    LayoutScan scan(at, end, decoded);
    if (!scan.literal(FormatStart) || !scan.value(texts.format) || !scan.literal(HackerStart)
        || !scan.value(texts.hacker) || !scan.literal(NameStart) || !scan.value(texts.name))
        return nullptr;
    if (scan.literal(ChildlessEnd)) {
        texts.code = {};
    } else if (!scan.literal(CodeStart) || !scan.code(texts.code) || !scan.literal(EndTag)) {
        return nullptr;
    }
    return scan.position();
}

} // namespace model
