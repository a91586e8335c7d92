#include "XmlNesting.h"

#include "Translation.h"
#include "XmlLexer.h"

#include <string_view>

namespace model {

const char* const TooDeepMessage = N_("要素の入れ子が深すぎます");

namespace {

// Markup whose content is skipped up to its closer.
struct Section {
    std::string_view opener;
    std::string_view closer;
};
constexpr Section Sections[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}};

class NestingWalk {
public:
    NestingWalk(const char* text, std::size_t size) : text_(text), size_(size), at_(text, size) {}

    std::size_t run(std::size_t limit)
    {
        std::size_t depth = 0;
        while (!at_.atEnd()) {
            if (at_.peek() != '<') {
                at_.advance();
                continue;
            }
            const std::size_t tagStart = static_cast<std::size_t>(at_.position() - text_);
            if (at_.startsWith("</")) {
                if (!skipClosingTag())
                    break;
                depth = depth > 0 ? depth - 1 : 0;
            } else if (at_.startsWith("<?")) {
                at_.advance(2); // "<?>" does not end itself
                if (!at_.skipPast("?>"))
                    break;
            } else if (at_.startsWith("<!")) {
                if (!skipMarkup())
                    break;
            } else {
                const int opened = startTag();
                if (opened < 0)
                    break;
                // A self-closing element is a level of the tree too, though it opens none.
                if (depth + 1 > limit)
                    return tagStart;
                depth += opened > 0 ? 1 : 0;
            }
        }
        return size_;
    }

private:
    bool expect(char c)
    {
        if (at_.peek() != c)
            return false;
        at_.advance();
        return true;
    }

    bool skipClosingTag()
    {
        at_.advance(2);
        at_.skipName(xml::endsElementName);
        at_.skipSpace();
        return expect('>');
    }

    // Comments, CDATA, DOCTYPE (with its bracketed internal subset) and other "<!" markup;
    // each is searched for its end after its opener ("<!-->" does not end itself), and only
    // a DOCTYPE followed by a blank has brackets.
    bool skipMarkup()
    {
        for (const Section& section : Sections) {
            if (at_.startsWith(section.opener)) {
                at_.advance(section.opener.size());
                return at_.skipPast(section.closer);
            }
        }
        const bool doctype = at_.startsWith("<!DOCTYPE") && xml::isSpace(at_.peek(9));
        at_.advance(2);
        while (!at_.atEnd() && at_.peek() != '>') {
            if (doctype && at_.peek() == '[')
                skipBrackets();
            else
                at_.advance();
        }
        return expect('>');
    }

    void skipBrackets()
    {
        int brackets = 1;
        for (at_.advance(); !at_.atEnd() && brackets > 0; at_.advance())
            brackets += at_.peek() == '[' ? 1 : at_.peek() == ']' ? -1 : 0;
    }

    // 1 for an element that has content, 0 for a self-closing one, -1 where parsing stops.
    int startTag()
    {
        at_.advance();
        if (!at_.skipName(xml::endsElementName))
            return -1;
        at_.skipSpace();
        while (!at_.atEnd() && !xml::endsAttributeName(at_.peek())) {
            at_.skipName(xml::endsAttributeName);
            at_.skipSpace();
            if (!expect('='))
                return -1;
            at_.skipSpace();
            const char quote = at_.peek();
            if (quote != '"' && quote != '\'')
                return -1;
            at_.advance();
            if (!at_.skipPast(std::string_view(&quote, 1)))
                return -1;
            at_.skipSpace();
        }
        if (at_.startsWith("/>")) {
            at_.advance(2);
            return 0;
        }
        return expect('>') ? 1 : -1;
    }

    const char* text_;
    std::size_t size_;
    xml::Cursor at_;
};

} // namespace

std::size_t findTooDeepElement(const char* text, std::size_t size, std::size_t limit)
{
    return NestingWalk(text, size).run(limit);
}

} // namespace model
