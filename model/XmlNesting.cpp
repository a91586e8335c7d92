/*
 * Finds where an XML text first nests elements deeper than a limit, without building a tree.
 * NestingWalk moves one cursor through the bytes, skipping text, comments, CDATA, processing
 * instructions and other "<!" declarations. It counts depth up at start tags with content and down
 * at closing tags. run returns the offset of the first start tag that would stand deeper than the
 * limit, or the size when there is none or when the walk meets markup it cannot follow.
 */
#include "XmlNesting.h"

#include <cstring>
#include <string_view>

namespace model {

const char* const TooDeepMessage = "elements nested too deeply";

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool endsName(char c) { return isSpace(c) || c == '\0' || std::strchr("/>?", c) != nullptr; }
// Quotation marks may stand inside an attribute name, as far as the parser is concerned.
bool endsAttributeName(char c) { return isSpace(c) || c == '\0' || std::strchr("!/<=>?", c) != nullptr; }

// Markup whose content is skipped up to its closer.
struct Section {
    std::string_view opener;
    std::string_view closer;
};
constexpr Section Sections[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}};

class NestingWalk {
public:
    NestingWalk(const char* text, std::size_t size) : text_(text), at_(0), size_(size) {}

    // Example with limit 2 and "<a><b><c/>": a and b raise depth to 2, then c gives 2 + 1 > 2, so
    // run returns 6, the offset of "<c".
    std::size_t run(std::size_t limit)
    {
        std::size_t depth = 0;
        while (at_ < size_) {
            if (text_[at_] != '<') {
                ++at_;
                continue;
            }
            const std::size_t tagStart = at_;
            if (startsWith("</")) {
                if (!skipClosingTag())
                    break;
                // Closing names are not matched against opened ones; a stray closing tag at depth
                // 0 leaves depth at 0 rather than wrapping.
                depth = depth > 0 ? depth - 1 : 0;
            } else if (startsWith("<?")) {
                at_ += 2;  // "<?>" does not end itself
                if (!skipPast("?>"))
                    break;
            } else if (startsWith("<!")) {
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
        // Reaching here after a break also returns the size, so markup the walk cannot read is not
        // reported as too deep.
        return size_;
    }

private:
    bool startsWith(std::string_view prefix) const
    {
        return size_ - at_ >= prefix.size() && std::memcmp(text_ + at_, prefix.data(), prefix.size()) == 0;
    }

    bool skipPast(std::string_view end)
    {
        // Searches only the bytes left, so a missing closer ends the walk rather than reading past
        // size.
        const void* found = memmem(text_ + at_, size_ - at_, end.data(), end.size());
        if (!found)
            return false;
        at_ = static_cast<std::size_t>(static_cast<const char*>(found) - text_) + end.size();
        return true;
    }

    void skipWhile(bool (*predicate)(char))
    {
        while (at_ < size_ && predicate(text_[at_]))
            ++at_;
    }

    bool skipClosingTag()
    {
        at_ += 2;
        skipWhile([](char c) { return !endsName(c); });
        skipWhile(isSpace);
        if (at_ >= size_ || text_[at_] != '>')
            return false;
        ++at_;
        return true;
    }

    // Comments, CDATA, DOCTYPE (with its bracketed internal subset) and other "<!" markup;
    // each is searched for its end after its opener ("<!-->" does not end itself), and only
    // a DOCTYPE followed by a blank has brackets.
    bool skipMarkup()
    {
        for (const Section& section : Sections) {
            if (startsWith(section.opener)) {
                at_ += section.opener.size();
                return skipPast(section.closer);
            }
        }
        // "<!DOCTYPE" is nine bytes, so text_[at_ + 9] is the byte after it; "<!DOCTYPEx" is
        // treated as other markup with no brackets.
        const bool doctype = startsWith("<!DOCTYPE") && at_ + 9 < size_ && isSpace(text_[at_ + 9]);
        at_ += 2;
        while (at_ < size_ && text_[at_] != '>') {
            if (doctype && text_[at_] == '[') {
                int brackets = 1;
                // Nested brackets are counted until the one that closes the first, so a '>' inside
                // the internal subset does not end the declaration.
                for (++at_; at_ < size_ && brackets > 0; ++at_)
                    brackets += text_[at_] == '[' ? 1 : text_[at_] == ']' ? -1 : 0;
            } else {
                ++at_;
            }
        }
        if (at_ >= size_)
            return false;
        ++at_;
        return true;
    }

    // 1 for an element that has content, 0 for a self-closing one, -1 where parsing stops.
    int startTag()
    {
        ++at_;
        const std::size_t nameStart = at_;
        skipWhile([](char c) { return !endsName(c); });
        // An empty name, as in "<>" or "< a>", stops the walk.
        if (at_ == nameStart)
            return -1;
        skipWhile(isSpace);
        while (at_ < size_ && !endsAttributeName(text_[at_])) {
            skipWhile([](char c) { return !endsAttributeName(c); });
            skipWhile(isSpace);
            // Each attribute must be a name, '=' and a quoted value; a bare name as in "<a b>"
            // stops the walk.
            if (at_ >= size_ || text_[at_] != '=')
                return -1;
            ++at_;
            skipWhile(isSpace);
            if (at_ >= size_ || (text_[at_] != '"' && text_[at_] != '\''))
                return -1;
            const char quote = text_[at_++];
            // The value runs to the next quote of the same kind, so the other kind may stand
            // inside it.
            const void* close = std::memchr(text_ + at_, quote, size_ - at_);
            if (!close)
                return -1;
            at_ = static_cast<std::size_t>(static_cast<const char*>(close) - text_) + 1;
            skipWhile(isSpace);
        }
        if (startsWith("/>")) {
            at_ += 2;
            return 0;
        }
        if (startsWith(">")) {
            ++at_;
            return 1;
        }
        return -1;
    }

    const char* text_;
    std::size_t at_;
    std::size_t size_;
};

} // namespace

std::size_t findTooDeepElement(const char* text, std::size_t size, std::size_t limit)
{
    return NestingWalk(text, size).run(limit);
}

} // namespace model
