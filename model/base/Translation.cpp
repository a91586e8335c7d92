/*
 * Picks the user's language from the environment and, for English, loads a gettext .mo catalogue
 * found relative to the program's own path. The catalogue is one global: its file's bytes are
 * kept, and the map's keys and values are views into them, so both are replaced together.
 * translated looks a Japanese source text up there and returns it unchanged when nothing is loaded
 * or the text is not listed.
 */
#include "Translation.h"

#include <boost/filesystem/operations.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace fs = boost::filesystem;

namespace model {

namespace {

constexpr std::uint32_t MoMagic = 0x950412de;

// The loaded catalogue: its file's bytes, and each text's translation as views into them.
struct Catalogue {
    std::string bytes;
    std::unordered_map<std::string_view, const char*> translations;
};
Catalogue catalogue;

bool isJapaneseOrPlain(std::string_view name)
{
    // The part before any '.' or '@' decides: "ja_JP.UTF-8" gives "ja_JP", which starts with "ja".
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    return base.substr(0, 2) == "ja" || base == "C" || base == "POSIX" || base.empty();
}

// A .mo file: a header, then two tables of (length, offset) pairs, for the texts and for
// their translations, each string ending in a zero byte. Both byte orders occur.
class MoReader {
public:
    explicit MoReader(const std::string& bytes) : bytes_(bytes) {}

    bool valid() const { return bytes_.size() >= 20 && (word(0) == MoMagic || swapped(word(0)) == MoMagic); }
    std::uint32_t count() const { return read(8); }
    // The string of entry `index` of the table at header offset 12 (texts) or 16
    // (translations); empty when it lies outside the file.
    std::string_view string(std::size_t table, std::uint32_t index) const
    {
        // Each table entry is 8 bytes, a length then an offset.
        const std::size_t entry = std::size_t{read(table)} + std::size_t{index} * 8;
        if (entry + 8 > bytes_.size())
            return {};
        const std::size_t length = read(entry);
        const std::size_t offset = read(entry + 4);
        // The length check keeps offset + length inside the file, so the zero byte that must end
        // the string is read in range.
        if (offset > bytes_.size() || length >= bytes_.size() - offset || bytes_[offset + length] != '\0')
            return {};
        return std::string_view(bytes_).substr(offset, length);
    }

private:
    std::uint32_t word(std::size_t at) const
    {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes_.data() + at, sizeof value);
        return value;
    }
    static std::uint32_t swapped(std::uint32_t value) { return __builtin_bswap32(value); }
    std::uint32_t read(std::size_t at) const
    {
        if (at + 4 > bytes_.size())
            return 0;
        return word(0) == MoMagic ? word(at) : swapped(word(at));
    }

    const std::string& bytes_;
};

} // namespace

Language languageOf(const char* language, const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : {language, lcAll, lcMessages, lang}) {
        if (!value || !*value)
            continue;
        const std::string_view name(value);
        // Only the first entry of a colon-separated list counts, and the first variable that is
        // set decides even when it names neither language; e.g. LANGUAGE unset and
        // LANG=en_US.UTF-8 gives English.
        return isJapaneseOrPlain(name.substr(0, name.find(':'))) ? Language::Japanese : Language::English;
    }
    // Nothing set at all means Japanese, the language of the source texts.
    return Language::Japanese;
}

bool loadCatalogue(const fs::path& file)
{
    // Unloading first means any failure below leaves no translations, so translated returns its
    // input.
    unloadCatalogue();
    std::ifstream in(file.string(), std::ios::binary);
    if (!in)
        return false;
    catalogue.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const MoReader mo(catalogue.bytes);
    if (!mo.valid())
        return false;
    for (std::uint32_t index = 0; index < mo.count(); ++index) {
        const std::string_view text = mo.string(12, index);
        const std::string_view translation = mo.string(16, index);
        if (!text.empty() && !translation.empty())
            catalogue.translations.emplace(text, translation.data());
    }
    return true;
}

void unloadCatalogue()
{
    catalogue = Catalogue{};
}

Language loadedLanguage()
{
    // Any loaded translation counts as English; an empty catalogue, loaded or not, counts as
    // Japanese.
    return catalogue.translations.empty() ? Language::Japanese : Language::English;
}

fs::path catalogueOf(Language language, const fs::path& program)
{
    const char* const name = language == Language::English ? "en" : "ja";
    // E.g. a program at /opt/app/bin/prog looks in /opt/app/share/locale/en/LC_MESSAGES.
    return program.parent_path().parent_path() / "share" / "locale" / name / "LC_MESSAGES" / "quillet.mo";
}

Language useUserLanguage()
{
    const Language language =
        languageOf(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    // Japanese texts are the source texts, so they need no catalogue.
    if (language == Language::Japanese)
        return language;
    boost::system::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        loadCatalogue(catalogueOf(language, program));
    return language;
}

const char* translated(const char* japanese)
{
    if (catalogue.translations.empty())
        return japanese;
    const auto found = catalogue.translations.find(japanese);
    return found != catalogue.translations.end() ? found->second : japanese;
}

} // namespace model
