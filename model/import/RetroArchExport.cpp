/*
 * Writes a games → versions → cheats tree as RetroArch .cht files, one for each version that has
 * cheats. Each file is named from its game's title with unusable characters replaced. A " [CRC]"
 * suffix is added when two games give the same name or the game has more than one version.
 * crcSuffixOf reads such a suffix back off a file stem.
 */
#include "RetroArchExport.h"

#include "HexCode.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <locale>
#include <map>

namespace model {

namespace {

// "/" and the characters other systems refuse in a name, and control characters.
std::string fileNameOf(const std::string& title)
{
    std::string name = title;
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    // Names that would be empty or mean a directory become "_", "_." and "_..".
    if (name.empty() || name == "." || name == "..")
        name = "_" + name;
    return name;
}

// Only quotes and backslashes are escaped, which is what the .cht reader's valueOf undoes.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string chtTextOf(const Node& version)
{
    std::string text = "cheats = " + std::to_string(version.children().size()) + "\n";
    for (std::size_t index = 0; index < version.children().size(); ++index) {
        const Node& cheat = *version.children()[index];
        std::string code = cheat.code.str();
        // The stored code lines, joined by ",", become the "+" pieces RetroArch expects.
        for (char& c : code)
            if (c == ',')
                c = '+';
        const std::string key = "cheat" + std::to_string(index) + "_";
        text += "\n" + key + "desc = " + quoted(cheat.title.str()) + "\n" + key + "code = " + quoted(code) + "\n" + key
                + "enable = false\n";
    }
    return text;
}

} // namespace

std::vector<ChtFile> chtFilesOf(const Node& root)
{
    // Names are counted in a first pass so that the first of two colliding games also gets a
    // suffix.
    std::map<std::string, int> games; // by file name
    for (const Node::Ptr& game : root.children())
        ++games[fileNameOf(game->title.str())];
    std::vector<ChtFile> files;
    for (const Node::Ptr& game : root.children()) {
        const std::string name = fileNameOf(game->title.str());
        // Versions without cheats get no file, yet they still count toward "more than one
        // version".
        const bool tellApart = games[name] > 1 || game->children().size() > 1;
        for (const Node::Ptr& version : game->children())
            if (!version->children().empty())
                files.push_back(
                    {name + (tellApart ? " [" + version->crc.str() + "]" : "") + ".cht", chtTextOf(*version)});
    }
    return files;
}

std::pair<std::string, std::string> crcSuffixOf(const std::string& stem)
{
    constexpr std::size_t SuffixSize = 11; // " [" + 8 digits + "]"
    // "Tetris [1A2B3C4D]" gives {"1A2B3C4D", "Tetris"}. A stem of just the 11 suffix characters,
    // or one whose bracket holds non-hex digits, gives an empty CRC and the whole stem.
    if (stem.size() <= SuffixSize || stem.compare(stem.size() - SuffixSize, 2, " [") != 0 || stem.back() != ']')
        return {std::string(), stem};
    const std::string crc = stem.substr(stem.size() - SuffixSize + 2, 8);
    if (!isHexDigits(crc))
        return {std::string(), stem};
    return {boost::algorithm::to_upper_copy(crc, std::locale::classic()), stem.substr(0, stem.size() - SuffixSize)};
}

} // namespace model
