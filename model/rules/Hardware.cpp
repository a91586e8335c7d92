/*
 * Defines per-console tables indexed by Hardware, all in the order FC, SFC, PCE, MD, GBA, GB, MK3,
 * and maps file keys and code file names back to an index. hardwareFromFileName checks the
 * extension, takes the word after the stem's last hyphen and looks it up through hardwareFromKey,
 * which compares in ASCII lower case.
 */
#include "Hardware.h"

#include "Translation.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <algorithm>
#include <cctype>
#include <string>

namespace model {

const char* const HardwareShortNames[HardwareCount] = {"FC", "SFC", "PCE", "MD", "GBA", "GB", "MK3"};

// These keys must stay lower case, because hardwareFromKey compares its lowered input against
// them.
const char* const HardwareFileKeys[HardwareCount] = {"fc", "sfc", "pce", "md", "gba", "gb", "mk3"};

const char* const HardwareCodeFileNames[HardwareCount] = {
    "codes-fc.xml", "codes-sfc.xml", "codes-pce.xml", "codes-md.xml", "codes-gba.xml", "codes-gb.xml", "codes-mk3.xml",
};

const char16_t* const HardwareCodeFileNamesW[HardwareCount] = {
    u"codes-fc.xml",  u"codes-sfc.xml", u"codes-pce.xml", u"codes-md.xml",
    u"codes-gba.xml", u"codes-gb.xml",  u"codes-mk3.xml",
};

const char* const HardwareDisplayNames[HardwareCount] = {
    N_("ファミコン/Nintendo Entertainment System"),
    N_("スーパーファミコン/Super Nintendo Entertainment System"),
    N_("PCエンジン/Turbo Grafx"),
    N_("メガドライブ/GENESIS"),
    N_("ゲームボーイアドバンス"),
    N_("ゲームボーイ"),
    N_("ゲームギア/セガ・マークIII/SG-1000"),
};

const char16_t* const HardwareDisplayNamesW[HardwareCount] = {
    u"ファミコン/Nintendo Entertainment System",
    u"スーパーファミコン/Super Nintendo Entertainment System",
    u"PCエンジン/Turbo Grafx",
    u"メガドライブ/GENESIS",
    u"ゲームボーイアドバンス",
    u"ゲームボーイ",
    u"ゲームギア/セガ・マークIII/SG-1000",
};

namespace {

std::string asciiLower(const std::string& text)
{
    // The classic locale keeps the lowering to ASCII letters whatever the user's locale is.
    return boost::algorithm::to_lower_copy(text, std::locale::classic());
}

bool isWordChar(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

} // namespace

std::optional<Hardware> hardwareFromKey(const std::string& key)
{
    const std::string lower = asciiLower(key);
    for (int index = 0; index < HardwareCount; ++index) {
        if (lower == HardwareFileKeys[index])
            return index;
    }
    return std::nullopt;
}

std::optional<Hardware> hardwareFromFileName(const boost::filesystem::path& path)
{
    // "<anything>-<word>.xml" or ".txt", any case; the word runs from the last hyphen.
    const std::string name = path.filename().string();
    if (!isCodeFileName(path))
        return std::nullopt;
    // Dropping four characters works because isCodeFileName admits only ".xml" or ".txt".
    // "my-list-SFC.TXT" leaves the stem "my-list-SFC", the word "SFC" and the key "sfc".
    const std::string stem = name.substr(0, name.size() - 4);
    const std::size_t hyphen = stem.rfind('-');
    // A stem ending in "-" has no word after it and is refused.
    if (hyphen == std::string::npos || hyphen + 1 == stem.size())
        return std::nullopt;
    const std::string word = stem.substr(hyphen + 1);
    if (!std::all_of(word.begin(), word.end(), [](char c) { return isWordChar(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return hardwareFromKey(word);
}

bool isCodeFileName(const boost::filesystem::path& path)
{
    const std::string extension = asciiLower(path.extension().string());
    return extension == ".xml" || extension == ".txt";
}

} // namespace model
