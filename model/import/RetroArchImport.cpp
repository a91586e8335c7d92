/*
 * Builds a tree of games, versions and cheats from RetroArch cheat files for one console. addFile
 * hands each file's stem and folder name to add. add finds the ROM by the CRC suffix, else by the
 * DAT title match, and converts each cheat's code. It then places the cheats at once, skips them,
 * or parks them under a shared title until decide picks a candidate. place creates one version per
 * CRC on demand and keeps each version's codes to turn away repeats. fitInto is the last call: it
 * prunes against the target tree what merging would reject.
 */
#include "RetroArchImport.h"

#include "CodeText.h"
#include "Exceptions.h"
#include "FileContent.h"
#include "RetroArchExport.h"
#include "TreeWalk.h"
#include "Utf.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace fs = boost::filesystem;

namespace model {

namespace {

// A description as a cheat name: valid UTF-8, control characters as blanks, trimmed.
std::string cheatName(const std::string& description)
{
    // The round trip through UTF-16 is what yields valid UTF-8 before the byte-wise replacement
    // below.
    std::string name = toUtf8(toUtf16(description));
    // Only bytes below 0x20 and DEL become blanks; bytes of multi-byte UTF-8 sequences are all
    // 0x80 or above, so they pass untouched.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    name = std::string(trimmedLine(name));
    // A description that is empty, or only blanks and control characters, gets NewCheatName.
    return name.empty() ? NewCheatName : name;
}

// Removes versions left without cheats, then games left without versions.
void removeEmpty(Node& root)
{
    // Walks backwards so that removeChild at an index never shifts an entry still to be visited;
    // "at-- > 0" tests before decrementing, so the body sees size-1 down to 0 and an empty list
    // runs zero times.
    for (std::size_t at = root.children().size(); at-- > 0;) {
        const Node::Ptr& game = root.children()[at];
        for (std::size_t version = game->children().size(); version-- > 0;)
            if (game->children()[version]->children().empty())
                game->removeChild(version);
        if (game->children().empty())
            root.removeChild(at);
    }
}

} // namespace

std::string skippedCheatLine(const SkippedCheat& cheat)
{
    // For example "a.cht: skipped: " then the reason's text, then " [Infinite lives]".
    return cheat.file + ": skipped: " + importSkipText(cheat.reason) + " [" + cheat.name + "]";
}

std::string strayLineWarning(const StrayLineOf& line)
{
    return line.file + ':' + std::to_string(line.stray.line) + ": warning: " + line.stray.message;
}

// The tree starts as a bare Root node; versions and games are appended under it as cheats are
// placed.
RetroArchImport::RetroArchImport(Hardware hardware, const DatCrcIndex& dat, std::string author)
    : hardware_(hardware), dat_(dat), author_(std::move(author)), root_(std::make_shared<Node>(NodeType::Root))
{
}

// RetroArch keeps a system's cheat files in a folder named as the system's DAT names it.
void RetroArchImport::addFile(const fs::path& file)
{
    // Stray lines are recorded under the file's path before any of its cheats is added, and the
    // reader's exceptions propagate from the call below.
    std::vector<StrayLine> stray;
    const std::vector<RetroArchCheat> cheats = readRetroArchCheats(file, &stray);
    for (StrayLine& line : stray)
        strayLines_.push_back({file.string(), std::move(line)});
    // The title is the file name without extension and the system is its folder's name, so "Sys/X
    // (USA).cht" gives title "X (USA)" and system "Sys".
    add(file.string(), toUtf8(pathToUtf16(file.stem())), cheats, toUtf8(pathToUtf16(file.parent_path().filename())));
}

void RetroArchImport::add(const std::string& file, const std::string& title, const std::vector<RetroArchCheat>& cheats,
                          const std::string& system)
{
    // A name with " [CRC]" (as the export writes it) is that ROM when the DATs know it.
    const auto [suffixCrc, bareTitle] = crcSuffixOf(title);
    // Only a CRC match of kind None falls back to the title; a suffix CRC that the DATs list for
    // several ROMs stays Several.
    DatMatch match = suffixCrc.empty() ? DatMatch{} : dat_.matchCrc(suffixCrc);
    if (match.kind == DatMatch::Kind::None)
        match = dat_.match(bareTitle, system);
    // The reason is fixed once per file and serves both the immediate skips below and a waiting
    // title later left without a choice.
    const ImportSkip unmatched = match.kind == DatMatch::Kind::Several ? ImportSkip::SeveralRoms : ImportSkip::NoCrc;
    std::vector<DatMatch> candidates;
    // Candidates are looked up only after holdUndecided() and only when no single ROM was found.
    if (match.kind != DatMatch::Kind::One && holdsUndecided_)
        candidates = dat_.candidates(bareTitle, system);
    // With no candidates the file cannot wait, so its unmatched cheats are skipped right away.
    const bool waits = !candidates.empty();
    std::vector<ReadyCheat> ready;
    // A failed conversion is reported with its own reason first, even when the title is unmatched
    // as well.
    for (const RetroArchCheat& cheat : cheats) {
        std::string name = cheatName(cheat.description);
        auto converted = convertRetroArchCode(hardware_, cheat.code);
        if (const auto* reason = std::get_if<ImportSkip>(&converted))
            skip(file, name, *reason);
        else if (match.kind != DatMatch::Kind::One && !waits)
            skip(file, name, unmatched);
        else
            ready.push_back({std::move(name), std::move(std::get<ConvertedCode>(converted))});
    }
    // When the title is unmatched and not waiting, ready is empty here, so place creates no
    // version for it.
    if (waits)
        wait(file, bareTitle, system, std::move(candidates), unmatched, std::move(ready));
    else
        place(file, match, ready);
}

void RetroArchImport::place(const std::string& file, const DatMatch& rom, const std::vector<ReadyCheat>& cheats)
{
    for (const ReadyCheat& cheat : cheats) {
        // The version and its game are made on demand by the first cheat that reaches them, so an
        // empty list creates neither.
        const Node::Ptr version = versionFor(rom.crc, rom.name);
        // codes_ is keyed by version node, so a code already placed in this version from any file
        // is turned away.
        if (!codes_[version.get()].insert(cheat.code.code).second) {
            skip(file, cheat.name, ImportSkip::SameCode);
            continue;
        }
        // The limit is checked against the children already placed, across every file of this CRC.
        if (version->children().size() >= static_cast<std::size_t>(MaxCheatsPerVersion)) {
            skip(file, cheat.name, ImportSkip::VersionFull);
            continue;
        }
        // A name that repeats gets a number, so that no cheat of the file replaces another.
        const Node::Ptr imported = makeCheat(version->uniqueTitle(cheat.name), author_);
        imported->code = cheat.code.code;
        imported->format = cheat.code.format;
        version->appendChild(imported);
        // Remembers the file of each placed cheat so that fitInto can report a later skip by its
        // file.
        sourceFiles_[imported.get()] = file;
    }
}

// Files of one system whose titles differ only in device tags and spelling wait as one.
void RetroArchImport::wait(const std::string& file, const std::string& title, const std::string& system,
                           std::vector<DatMatch> candidates, ImportSkip reason, std::vector<ReadyCheat> cheats)
{
    // A file with no ready cheats leaves no undecided entry behind.
    if (cheats.empty())
        return;
    // Files of one system whose titles give the same datMatchKey share one entry. The index stored
    // is the entry's position, kept in step in undecided_ and waiting_.
    const auto [entry, isNew] = undecidedIndex_.emplace(system + '\n' + datMatchKey(title), undecided_.size());
    if (isNew) {
        // The group keeps the candidates and reason of its first file; those passed for later
        // siblings are dropped.
        undecided_.push_back({title, std::move(candidates), reason, {}, 0});
        waiting_.emplace_back();
    }
    UndecidedTitle& undecided = undecided_[entry->second];
    if (title.size() < undecided.title.size())
        undecided.title = title; // the sibling with the fewest device tags
    undecided.files.push_back(file);
    undecided.cheats += cheats.size();
    waiting_[entry->second].push_back({file, std::move(cheats)});
}

// choices[i] applies to undecided()[i]. An entry that is missing, empty or out of range skips that
// title's cheats; for example {2} for a title with two candidates skips it.
void RetroArchImport::decide(const std::vector<std::optional<std::size_t>>& choices)
{
    for (std::size_t at = 0; at < undecided_.size(); ++at) {
        const UndecidedTitle& title = undecided_[at];
        const bool chosen = at < choices.size() && choices[at] && *choices[at] < title.candidates.size();
        for (const WaitingFile& waiting : waiting_[at]) {
            if (chosen) {
                place(waiting.file, title.candidates[*choices[at]], waiting.cheats);
                continue;
            }
            for (const ReadyCheat& cheat : waiting.cheats)
                skip(waiting.file, cheat.name, title.reason);
        }
    }
    // Clearing all three together lets later waits start again at index 0.
    undecided_.clear();
    waiting_.clear();
    undecidedIndex_.clear();
}

// For each imported version whose CRC the target holds: a cheat equal there in name, author, code
// and format is dropped and counted. A known name with other code is kept, since it edits without
// taking room. A new name is dropped when its code is already there or no room is left.
void RetroArchImport::fitInto(const Node& target)
{
    forEachVersion(*root_, [&](const Node::Ptr& version) {
        const Node::Ptr existing = findVersionWithCrc(target, version->crc);
        if (!existing)
            return;
        std::unordered_set<std::string> codes;
        for (const Node::Ptr& cheat : existing->children())
            codes.insert(cheat->code.str());
        // room counts how many new names the target version can still take.
        std::size_t room = static_cast<std::size_t>(MaxCheatsPerVersion) - existing->children().size();
        // The index advances only when a cheat is kept, because removeChild shifts the rest down.
        for (std::size_t at = 0; at < version->children().size();) {
            const Node::Ptr& cheat = version->children()[at];
            const Node::Ptr same = existing->findCheat(cheat->title, cheat->hacker);
            if (same && same->code == cheat->code && same->format == cheat->format) {
                ++alreadyThere_;
                version->removeChild(at);
                continue;
            }
            const bool isNew = !same;
            // Only new names are checked against the target's codes; a cheat replacing one of the
            // same name may carry a code another target cheat has.
            const bool repeats = isNew && codes.count(cheat->code.str()) > 0;
            if (!repeats && (!isNew || room > 0)) {
                room -= isNew ? 1 : 0;
                ++at;
                continue;
            }
            skip(sourceFiles_[cheat.get()], cheat->title, repeats ? ImportSkip::SameCode : ImportSkip::VersionFull);
            version->removeChild(at);
        }
    });
    // Pruning can leave versions and then games empty; they go so the merge adds nothing hollow.
    removeEmpty(*root_);
}

Node::Ptr RetroArchImport::versionFor(const std::string& crc, const std::string& title)
{
    // operator[] inserts an empty slot for an unknown CRC, filled below. Each CRC gets a game of
    // its own, so two CRCs with the same DAT name give two games of that title.
    Node::Ptr& version = versions_[crc];
    if (!version) {
        version = makeVersion(crc, "");
        const Node::Ptr game = makeGame(title);
        game->appendChild(version);
        root_->appendChild(game);
    }
    return version;
}

std::array<std::size_t, ImportSkipCount> RetroArchImport::skippedByReason() const
{
    // Value-initialized to zeros; each reason's numeric value is its slot.
    std::array<std::size_t, ImportSkipCount> counts{};
    for (const SkippedCheat& cheat : skipped_)
        ++counts[static_cast<std::size_t>(cheat.reason)];
    return counts;
}

void RetroArchImport::skip(const std::string& file, const std::string& name, ImportSkip reason)
{
    skipped_.push_back({file, name, reason});
}

namespace {

// Every "*.cht" below `folder`, in path order. A folder that cannot be read is listed
// itself, so that its reader reports it by its own path and the rest is still found.
void collectChtFiles(const fs::path& folder, std::vector<fs::path>& found)
{
    // The error_code overloads report failures through error instead of throwing.
    boost::system::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        entries.push_back(entry->path());
    // A folder that fails to open or fails midway is listed itself, and the entries already read
    // from it are dropped.
    if (error) {
        found.push_back(folder);
        return;
    }
    // Sorting makes the result independent of the order in which the file system lists entries.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        // symlink_status does not follow links, so a link to a folder is never descended into.
        // is_regular_file does follow them, so a link to a .cht file is taken.
        if (fs::is_directory(fs::symlink_status(entry, error)))
            collectChtFiles(entry, found);
        else if (entry.extension() == ".cht" && fs::is_regular_file(entry, error))
            found.push_back(entry);
    }
}

} // namespace

std::vector<fs::path> chtFilesIn(const std::vector<fs::path>& names)
{
    std::vector<fs::path> files;
    for (const fs::path& name : names) {
        boost::system::error_code error;
        // Anything not known as a folder, including a name that does not exist, is passed on as it
        // is.
        if (fs::is_directory(name, error))
            collectChtFiles(name, files);
        else
            files.push_back(name);
    }
    return files;
}

} // namespace model
