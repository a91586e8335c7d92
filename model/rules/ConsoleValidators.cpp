/*
 * Holds each console's rule for code lines, built on the CodeValidator steps. FC, MD and GBA
 * classify every line into a format and then let decideFormat pick the one they share. SFC, PCE,
 * GB and MK3 accept a single shape through acceptOneShape. The GBA rule tells AR12 from PAR by
 * decoding the code type, address and value, and checks the address against per-region limits.
 */
#include "ConsoleValidators.h"

#include "HexCode.h"
#include "Translation.h"

namespace model {

namespace {

const char* const MixedTypesMessage = N_("複数のコードタイプが混在しています。");
const char* const MixedFormatsMessage = N_("複数のコード形式が混在しています。");

// "AAAAAA:VV", the one shape of SFC, PCE and MK3 codes.
bool isSixTwo(std::string_view line)
{
    return isHexCode(line, 6, 2);
}

// "AAAAAAAA", the one shape of Game Boy codes.
bool isEightDigits(std::string_view line)
{
    return isHexCode(line, 8);
}

} // namespace

bool CodeValidatorFC::validateLines(const std::vector<std::string_view>& lines)
{
    // "AAAA:VV" is Raw and "AAAAAAAA" is PAR. Raw comes first in the order, so a code with no
    // accepted line ends as Raw but invalid.
    const auto candidates = classifyLines(lines, [](std::string_view line) -> std::optional<CodeFormat> {
        if (isHexCode(line, 4, 2))
            return Formats::Raw;
        if (isHexCode(line, 8))
            return Formats::PAR;
        return std::nullopt;
    });
    decideFormat(candidates, {Formats::Raw, Formats::PAR}, MixedTypesMessage);
    return finish();
}

bool CodeValidatorSFC::validateLines(const std::vector<std::string_view>& lines)
{
    return acceptOneShape(lines, isSixTwo, Formats::Raw);
}

bool CodeValidatorPce::validateLines(const std::vector<std::string_view>& lines)
{
    return acceptOneShape(lines, isSixTwo, Formats::Raw);
}

bool CodeValidatorMD::validateLines(const std::vector<std::string_view>& lines)
{
    // Addresses below the work RAM at 0xE00000 are ROM patches, written as Game Genie.
    const auto candidates = classifyLines(lines, [](std::string_view line) -> std::optional<CodeFormat> {
        if (!isHexCode(line, 6, 4))
            return std::nullopt;
        // "FF1234:00FF" has an address of at least 0xE00000 and is Raw, while "012345:4E71" is
        // Game Genie.
        return hexValue(line.substr(0, 6)) < 0xE00000 ? Formats::GameGenie : Formats::Raw;
    });
    decideFormat(candidates, {Formats::Raw, Formats::GameGenie}, MixedFormatsMessage);
    return finish();
}

bool CodeValidatorGba::validateLines(const std::vector<std::string_view>& lines)
{
    const auto candidates = classifyLines(lines, [](std::string_view line) -> std::optional<CodeFormat> {
        // A "TAAAAAAA:VVVVVVVV" line that fails the AR12 check still counts as PAR, so a code can
        // mix AR12 and PAR lines and be reported as mixed.
        if (isHexCode(line, 8, 8))
            return isAr12Code(line) ? Formats::AR12 : Formats::PAR;
        if (isHexCode(line, 8, 4))
            return Formats::CB;
        return std::nullopt;
    });
    decideFormat(candidates, {Formats::AR12, Formats::PAR, Formats::CB}, MixedTypesMessage);
    return finish();
}

bool CodeValidatorGB::validateLines(const std::vector<std::string_view>& lines)
{
    return acceptOneShape(lines, isEightDigits, Formats::GameShark);
}

bool CodeValidatorMk3::validateLines(const std::vector<std::string_view>& lines)
{
    return acceptOneShape(lines, isSixTwo, Formats::ActionReplay);
}

bool isAr12Code(std::string_view line)
{
    // The size and hex checks let this run on any line, not only one the classifier matched.
    if (line.size() < 17 || line[8] != ':' || !isHexDigits(line.substr(0, 8)) || !isHexDigits(line.substr(9, 8)))
        return false;
    const std::uint32_t typeAndAddress = hexValue(line.substr(0, 8));
    // "12000010:0000FFFF" gives type 1, address 0x2000010 (region 2, offset 0x10) and value
    // 0xFFFF, so it passes as a 16-bit write.
    const std::uint32_t type = typeAndAddress >> 28;
    const std::uint32_t address = typeAndAddress & 0x0FFFFFFF;
    const std::uint32_t value = hexValue(line.substr(9, 8));
    const std::uint32_t upperHalf = value >> 16;
    switch (type) {
    case 0x0: return value < 0xFF && isAr12RamAddress(address);
    case 0x1:
    case 0xD: return value <= 0xFFFF && isAr12RamAddress(address);
    case 0x2: return isAr12RamAddress(address);
    // Type 6 takes a 16-bit value, or a value whose upper half is 0x1000 or 0x2000.
    case 0x6: return (value <= 0xFFFF || upperHalf == 0x1000 || upperHalf == 0x2000) && isAr12RomAddress(address);
    default: return false;
    }
}

bool isAr12RamAddress(std::uint32_t address)
{
    // The region is bits 24 to 27 of the 28-bit address, and each region has its own offset limit.
    const std::uint32_t region = (address >> 24) & 0xF;
    const std::uint32_t offset = address & 0xFFFFFF;
    switch (region) {
    case 0x2: return offset < 0x40000;
    case 0x3: return offset < 0x8000;
    case 0x4: return offset < 0x3FF;
    case 0x5: return offset < 0x400;
    case 0x6: return offset < 0x18000;
    case 0x7: return offset < 0x400;
    default: return false;
    }
}

bool isAr12RomAddress(std::uint32_t address)
{
    const std::uint32_t region = (address >> 24) & 0xF;
    const std::uint32_t offset = address & 0xFFFFFF;
    // Regions 8 through D pass at any offset and E needs an offset below 0x10000; regions below 8
    // and F fail.
    if (region < 0x8 || region == 0xF)
        return false;
    return region < 0xE || offset < 0x10000;
}

} // namespace model
