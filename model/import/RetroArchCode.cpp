#include "RetroArchCode.h"

#include "CodeText.h"
#include "CodeValidator.h"
#include "GenesisGameGenie.h"
#include "HexCode.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/join.hpp>

#include <algorithm>
#include <locale>
#include <optional>
#include <vector>

namespace model {

namespace {

// A code of `digits` hexadecimal digits is written with a colon after `addressDigits`
// of them (none when 0).
struct DigitSplit {
    std::size_t digits;
    std::size_t addressDigits;
};

bool hasOnly(std::string_view text, std::string_view letters)
{
    return std::all_of(text.begin(), text.end(), [&](char c) { return letters.find(c) != std::string_view::npos; });
}

// "XXX-XXX" or "XXX-XXX-XXX" in hexadecimal digits: the Game Genie of Game Boy and Game
// Gear; some files write the groups as "+" pieces of their own.
bool isThreeGroupGameGenie(std::string_view piece)
{
    if (piece.size() != 3 && piece.size() != 7 && piece.size() != 11)
        return false;
    for (std::size_t at = 0; at < piece.size(); ++at)
        if ((at % 4 == 3) != (piece[at] == '-') || (at % 4 != 3 && hexDigitValue(piece[at]) < 0))
            return false;
    return true;
}

// Six or eight of the NES Game Genie's letters, maybe with a hyphen in the middle.
bool isNesGameGenie(std::string_view piece)
{
    std::string letters(piece);
    letters.erase(std::remove(letters.begin(), letters.end(), '-'), letters.end());
    return (letters.size() == 6 || letters.size() == 8) && hasOnly(letters, "APZLGITYEOXUKSVN");
}

// "XXXX-XXXX" in hexadecimal digits.
bool isSnesGameGenie(std::string_view piece)
{
    return piece.size() == 9 && piece[4] == '-' && isHexDigits(piece.substr(0, 4)) && isHexDigits(piece.substr(5));
}

// How RetroArch writes the codes of one console, as far as this console can take them.
struct Notation {
    bool (*isForeignGameGenie)(std::string_view piece); // a Game Genie code left as it is
    std::vector<DigitSplit> splits;
    bool decodesGameGenie; // Mega Drive Game Genie codes become address and value
    bool joinsHalves; // "+" may also split one code line in two (GBA)
};

const Notation& notationOf(Hardware hardware)
{
    static const Notation notations[HardwareCount] = {
        {isNesGameGenie, {{6, 4}, {8, 0}}, false, false}, // FC
        {isSnesGameGenie, {{8, 6}}, false, false}, // SFC
        {nullptr, {{8, 6}}, false, false}, // PCE
        {nullptr, {{10, 6}}, true, false}, // MD
        {nullptr, {{12, 8}, {16, 8}}, false, true}, // GBA
        {isThreeGroupGameGenie, {{8, 0}}, false, false}, // GB
        {isThreeGroupGameGenie, {{8, 6}}, false, false}, // MK3
    };
    return notations[hardware];
}

// The digits of a piece without its separators (blank, tab, hyphen, colon); nothing when
// anything else is left.
std::optional<std::string> digitsOf(std::string_view piece)
{
    std::string digits;
    for (const char c : piece) {
        if (c == ' ' || c == '\t' || c == '-' || c == ':')
            continue;
        if (hexDigitValue(c) < 0)
            return std::nullopt;
        digits += c;
    }
    return digits;
}

std::optional<std::string> splitDigits(const std::string& digits, const std::vector<DigitSplit>& splits)
{
    for (const DigitSplit& split : splits)
        if (digits.size() == split.digits)
            return split.addressDigits == 0
                       ? digits
                       : digits.substr(0, split.addressDigits) + ':' + digits.substr(split.addressDigits);
    return std::nullopt;
}

// Why a piece that fits no notation of the console was left out.
ImportSkip reasonFor(std::string_view piece, const Notation& notation)
{
    if (notation.isForeignGameGenie && notation.isForeignGameGenie(piece))
        return ImportSkip::GameGenie;
    if (piece.find_first_of("?*#X") != std::string_view::npos)
        return ImportSkip::Placeholder;
    return ImportSkip::NotThisConsole;
}

// The non-empty "+" pieces of a code, trimmed and upper-cased, without the "$" some
// files write before a GameShark code.
std::vector<std::string> piecesOf(std::string_view code)
{
    std::vector<std::string> pieces;
    while (true) {
        const std::size_t plus = code.find('+');
        std::string piece =
            boost::algorithm::to_upper_copy(std::string(trimmedLine(code.substr(0, plus))), std::locale::classic());
        if (!piece.empty() && piece.front() == '$')
            piece.erase(0, 1);
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        if (plus == std::string_view::npos)
            return pieces;
        code.remove_prefix(plus + 1);
    }
}

using Lines = std::variant<std::vector<std::string>, ImportSkip>;

std::optional<std::string> lineOf(const std::string& piece, const Notation& notation)
{
    if (notation.decodesGameGenie)
        if (auto decoded = decodeGenesisGameGenie(piece))
            return decoded;
    if (notation.isForeignGameGenie && notation.isForeignGameGenie(piece))
        return std::nullopt;
    if (const auto digits = digitsOf(piece))
        return splitDigits(*digits, notation.splits);
    return std::nullopt;
}

// An address and its value written as two pieces ("FF002C+1800"): one line where the
// address piece has exactly the digits an address of the console has.
std::optional<std::string> addressAndValue(const std::string& address, const std::string& value,
                                           const Notation& notation)
{
    const auto addressDigits = digitsOf(address);
    const auto valueDigits = digitsOf(value);
    if (!addressDigits || !valueDigits)
        return std::nullopt;
    for (const DigitSplit& split : notation.splits)
        if (split.addressDigits == addressDigits->size() && split.digits == addressDigits->size() + valueDigits->size())
            return *addressDigits + ':' + *valueDigits;
    return std::nullopt;
}

// One code line per piece, or per address piece and the value piece after it. A Game
// Genie code whose halves "+" joins is a Game Genie code.
Lines linesOfPieces(const std::vector<std::string>& pieces, const Notation& notation)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < pieces.size(); ++at) {
        std::optional<std::string> line = lineOf(pieces[at], notation);
        if (!line && at + 1 < pieces.size()) {
            if (notation.isForeignGameGenie && notation.isForeignGameGenie(pieces[at] + '-' + pieces[at + 1]))
                return ImportSkip::GameGenie;
            if ((line = addressAndValue(pieces[at], pieces[at + 1], notation)))
                ++at;
        }
        if (!line)
            return reasonFor(pieces[at], notation);
        lines.push_back(std::move(*line));
    }
    return lines;
}

// One code line per whole piece, or per eight-digit piece and the four- or eight-digit
// piece after it.
Lines linesOfHalves(const std::vector<std::string>& pieces, const Notation& notation)
{
    std::vector<std::string> digits;
    for (const std::string& piece : pieces) {
        auto pieceDigits = digitsOf(piece);
        if (!pieceDigits)
            return reasonFor(piece, notation);
        digits.push_back(std::move(*pieceDigits));
    }
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        std::string lineDigits = digits[at];
        const bool halves = lineDigits.size() == 8 && at + 1 < digits.size()
                            && (digits[at + 1].size() == 4 || digits[at + 1].size() == 8);
        if (halves)
            lineDigits += digits[++at];
        auto line = splitDigits(lineDigits, notation.splits);
        if (!line)
            return ImportSkip::NotThisConsole;
        lines.push_back(std::move(*line));
    }
    return lines;
}

} // namespace

std::variant<ConvertedCode, ImportSkip> convertRetroArchCode(Hardware hardware, std::string_view code)
{
    const std::vector<std::string> pieces = piecesOf(code);
    if (pieces.empty())
        return ImportSkip::NoCode;
    const Notation& notation = notationOf(hardware);
    const Lines lines = notation.joinsHalves ? linesOfHalves(pieces, notation) : linesOfPieces(pieces, notation);
    if (const auto* reason = std::get_if<ImportSkip>(&lines))
        return *reason;
    ConvertedCode converted{boost::algorithm::join(std::get<std::vector<std::string>>(lines), ","), Formats::Raw};
    const auto validator = makeValidator(hardware);
    if (!validator->validateStored(converted.code))
        return ImportSkip::NotThisConsole;
    converted.format = validator->format;
    return converted;
}

} // namespace model
