// Cheats that stand exactly as the printer writes them are read by a short path, which
// must take those and only those, and give the texts they stand for.
#include "CheatAsWritten.h"
#include "DecodedTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string element;
    bool asWritten;
    // The texts, decoded, as "format|hacker|name|code".
    std::string texts;
};

std::string joined(const model::CheatTexts& texts)
{
    return std::string(texts.format) + "|" + std::string(texts.hacker) + "|" + std::string(texts.name) + "|"
           + std::string(texts.code);
}

} // namespace

TEST(CheatAsWrittenTest, TakesOnlyWhatThePrinterWould)
{
    const Case cases[] = {
        {"<cheat format=\"AR12\" hacker=\"Zed\" name=\"Moon\">0200:01,0300:02</cheat>", true,
         "AR12|Zed|Moon|0200:01,0300:02"},
        {"<cheat format=\"Raw\" hacker=\"\" name=\"\"/>", true, "Raw|||"},
        {"<cheat format=\"CB\" hacker=\"K&amp;R\" name=\"it's &lt;1&gt;\">a&amp;b&gt;c</cheat>", true,
         "CB|K&R|it's <1>|a&b>c"},
        {"<cheat format=\"CB\" hacker=\"\xE3\x81\xA1\" name=\"a\tb\">1\r2</cheat>", true, "CB|\xE3\x81\xA1|a\tb|1\r2"},
        // What the printer writes otherwise, or what it never writes.
        {"<cheat format=\"CB\" hacker=\"&quot;\" name=\"n\">1</cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"&#65;\" name=\"n\">1</cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"&amp\" name=\"n\">1</cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"a>b\" name=\"n\">1</cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"a\nb\" name=\"n\">1</cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"h\" name=\"n\">it's</cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"h\" name=\"n\"> 1</cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"h\" name=\"n\">1 </cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"h\" name=\"n\"></cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"h\" name=\"n\">1<x/></cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"h\" name=\"n\">1</cheat >", false, ""},
        {"<cheat format='CB' hacker=\"h\" name=\"n\">1</cheat>", false, ""},
        {"<cheat  format=\"CB\" hacker=\"h\" name=\"n\">1</cheat>", false, ""},
        {"<cheat format=\"CB\" name=\"n\" hacker=\"h\">1</cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"h\" name=\"n\" x=\"\">1</cheat>", false, ""},
        {"<cheat format=\"CB\" hacker=\"h\" name=\"n\">1</cheat", false, ""},
        {"<cheat format=\"CB\" hacker=\"h\" name=\"n", false, ""},
    };
    for (const Case& c : cases) {
        // The text ends where the element does, so that nothing past it may be read.
        const std::string text = c.element;
        model::CheatTexts texts;
        model::DecodedTexts decoded;
        const char* end = model::readCheatAsWritten(text.data(), text.data() + text.size(), texts, decoded);
        EXPECT_EQ(end != nullptr, c.asWritten) << c.element;
        if (end) {
            EXPECT_EQ(end, text.data() + text.size()) << c.element;
            EXPECT_EQ(joined(texts), c.texts) << c.element;
        }
    }
}
