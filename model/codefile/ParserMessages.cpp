/*
 * Turns the XML parser's English error texts into our own messages, in the user's language, by an
 * exact match against a fixed table.
 */
#include "ParserMessages.h"

#include "Translation.h"

#include <cstring>
#include <utility>

namespace model {

namespace {

// What RapidXML says, and what we say.
const std::pair<const char*, const char*> Messages[] = {
    {"expected ' or \"", N_("引用符（' または \"）がありません")},
    {"expected ;", N_("「;」がありません")},
    {"expected <", N_("「<」がありません")},
    {"expected =", N_("「=」がありません")},
    {"expected >", N_("「>」がありません")},
    {"expected ?>", N_("「?>」がありません")},
    {"expected PI target", N_("処理命令の名前がありません")},
    {"expected attribute name", N_("属性の名前がありません")},
    {"expected element name", N_("要素の名前がありません")},
    {"invalid closing tag name", N_("終了タグの名前が開始タグと合いません")},
    {"invalid numeric character entity", N_("数値文字参照が正しくありません")},
    {"out of memory", N_("メモリが足りません")},
    {"unexpected end of data", N_("データが途中で終わっています")},
};

} // namespace

const char* parserMessage(const char* parserText)
{
    // A text that differs from a table entry in any byte is returned unchanged, as the same
    // pointer.
    for (const auto& [parser, ours] : Messages)
        if (std::strcmp(parser, parserText) == 0)
            return translated(ours);
    return parserText;
}

} // namespace model
