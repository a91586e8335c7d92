// Any bytes as a RetroArch cheat file imported for every console: a converted code keeps
// exactly the hex digits of its source (Mega Drive Game Genie codes aside) and passes the
// console's validator; a version never holds more than the limit or a name twice; the
// DAT match key of any name is its own key.
#include "CodeValidator.h"
#include "DatCrcIndex.h"
#include "Exceptions.h"
#include "GenesisGameGenie.h"
#include "HexCode.h"
#include "RetroArchCode.h"
#include "RetroArchImport.h"
#include "TreeWalk.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

// The console number on which Game Genie decoding replaces a piece before its digits are taken.
constexpr int MD = 3;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// Each '+'-separated piece is upper-cased, trimmed and reduced to its hex digits. When the console
// is MD and the piece decodes as a Genesis Game Genie code, the decoded text is used instead.
// Example on another console: " a1+b2 " gives "A1B2".
std::string sourceDigits(model::Hardware console, std::string_view code)
{
    std::string digits;
    while (true) {
        const std::size_t plus = code.find('+');
        std::string piece(code.substr(0, plus));
        for (char& c : piece)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::size_t first = piece.find_first_not_of(" \t\r\n\v\f");
        const std::size_t last = piece.find_last_not_of(" \t\r\n\v\f");
        piece = first == std::string::npos ? "" : piece.substr(first, last - first + 1);
        // Decoding is tried on every console, but its result replaces the piece only when the
        // console is MD.
        if (const auto decoded = model::decodeGenesisGameGenie(piece); decoded && console == MD)
            piece = *decoded;
        for (const char c : piece)
            if (model::hexDigitValue(c) >= 0)
                digits += c;
        if (plus == std::string_view::npos)
            return digits;
        code.remove_prefix(plus + 1);
    }
}

void checkConversion(model::Hardware console, const std::string& code)
{
    const auto result = model::convertRetroArchCode(console, code);
    const auto* converted = std::get_if<model::ConvertedCode>(&result);
    if (!converted)
        return;
    // The colons and commas of the converted code are dropped so only its digits are compared with
    // those of the source.
    std::string digits;
    for (const char c : converted->code)
        if (c != ':' && c != ',')
            digits += c;
    check(digits == sourceDigits(console, code));
    // A converted code must also pass the console's validation of the stored form.
    check(model::makeValidator(console)->validateStored(converted->code));
}

void checkImport(model::Hardware console, const std::vector<model::RetroArchCheat>& cheats)
{
    // Every cheat's description becomes a DAT game name, and all of these games share one fixed
    // CRC.
    std::vector<model::DatGame> games;
    for (const auto& cheat : cheats)
        games.push_back({cheat.description, "1A2B3C4D"});
    const model::DatCrcIndex dat(games);
    model::RetroArchImport import(console, dat, "");
    // Each add call is given the whole cheat list, so later calls offer the same cheats again. The
    // walk below requires each version to hold at most MaxCheatsPerVersion cheats and no title
    // twice.
    for (const auto& cheat : cheats)
        import.add("f.cht", cheat.description, cheats);
    model::forEachVersion(*import.root(), [](const model::Node::Ptr& version) {
        check(version->children().size() <= static_cast<std::size_t>(model::MaxCheatsPerVersion));
        std::set<std::string> names;
        for (const auto& cheat : version->children())
            check(names.insert(cheat->title).second);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<model::RetroArchCheat> cheats;
    try {
        cheats = model::parseRetroArchCheats({reinterpret_cast<const char*>(data), size});
    } catch (const model::parse_error&) {
        // Input the parser rejects is not a failure; only parsed cheats are checked.
        return 0;
    }
    for (model::Hardware console = 0; console < model::HardwareCount; ++console) {
        for (const auto& cheat : cheats) {
            checkConversion(console, cheat.code);
            const std::string key = model::datMatchKey(cheat.description);
            // The match key must be idempotent: keying a key gives back the same key.
            check(model::datMatchKey(key) == key);
        }
        // The import runs once per cheat, each time with the full list, so its work grows with the
        // square of the count; only lists of up to eight cheats are imported.
        if (cheats.size() <= 8)
            checkImport(console, cheats);
    }
    return 0;
}
