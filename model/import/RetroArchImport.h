#pragma once

#include "DatCrcIndex.h"
#include "Hardware.h"
#include "ImportSkip.h"
#include "RetroArchCode.h"
#include "Node.h"
#include "RetroArchCheats.h"

#include <boost/filesystem/path.hpp>

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <array>
#include <string>
#include <vector>

namespace model {

// A cheat left out of an import, and why.
struct SkippedCheat {
    std::string file; // the .cht file as it was given
    std::string name;
    ImportSkip reason;
};

// "FILE: skipped: REASON [name]", one line of a report.
std::string skippedCheatLine(const SkippedCheat& cheat);

// A line of a .cht file left out, and the file.
struct StrayLineOf {
    std::string file; // as it was given
    StrayLine stray;
};

// "FILE:LINE: warning: MESSAGE".
std::string strayLineWarning(const StrayLineOf& line);

// A title of .cht files that no rule gives exactly one ROM, with the ROMs the user may
// choose from; its files wait for the choice, and a title left without one is skipped.
// Sibling files ("X (USA).cht", "X (USA) (Action Replay).cht") share one title.
struct UndecidedTitle {
    std::string title; // its shortest file's, as given
    std::vector<DatMatch> candidates;
    ImportSkip reason = ImportSkip::NoCrc; // why its cheats are skipped without a choice
    std::vector<std::string> files;
    std::size_t cheats = 0; // whose code this console takes
};

// Turns RetroArch cheat files of one console into a code file tree, ready to be merged.
// Each file names a game; its version is the ROM CRC that the DAT files give for that
// name, in a game titled as the DAT names that ROM (without the file's device tags) (of the system whose folder holds
// the file, first), and files of one CRC share one version. A name that matches no ROM, or several, gives no version;
// a code a version already holds is not taken twice. Cheats whose code
// this console cannot take, and cheats past the limit of a version, are left out and
// listed with their reason.
class RetroArchImport {
public:
    RetroArchImport(Hardware hardware, const DatCrcIndex& dat, std::string author);

    // Reads one .cht file and adds its cheats; lets the reader's errors pass. Stray lines
    // of a file that has cheats are left out with a warning.
    void addFile(const boost::filesystem::path& file);
    // Adds the cheats of a file whose game is `title` of `system` (as the DATs name it;
    // empty when not known); `file` names it in the list of skipped cheats.
    void add(const std::string& file, const std::string& title, const std::vector<RetroArchCheat>& cheats,
             const std::string& system = {});
    // From now on, files whose title no rule gives one ROM, but which the DATs offer
    // candidates for, wait in undecided() instead of being skipped.
    void holdUndecided() { holdsUndecided_ = true; }
    const std::vector<UndecidedTitle>& undecided() const { return undecided_; }
    // Adds each undecided title's cheats to the candidate chosen for it (an index into
    // its candidates), or skips them where there is no choice; nothing waits after it.
    void decide(const std::vector<std::optional<std::size_t>>& choices);
    // Leaves out the cheats `target` already holds as they are (counted as already
    // there), the new cheats whose code a version of `target` already holds, and those
    // that would take it past the limit, so that merging the result into `target` cannot
    // fail on it and changes what is left. The last step: nothing is added after it.
    void fitInto(const Node& target);

    const Node::Ptr& root() const { return root_; }
    const std::vector<SkippedCheat>& skipped() const { return skipped_; }
    const std::vector<StrayLineOf>& strayLines() const { return strayLines_; }
    // How many cheats the target held as they are.
    std::size_t alreadyThere() const { return alreadyThere_; }
    // How many cheats were skipped for each reason (indexed by ImportSkip).
    std::array<std::size_t, ImportSkipCount> skippedByReason() const;

private:
    // A cheat whose code this console takes, waiting for its version.
    struct ReadyCheat {
        std::string name;
        ConvertedCode code;
    };
    struct WaitingFile {
        std::string file;
        std::vector<ReadyCheat> cheats;
    };
    void place(const std::string& file, const DatMatch& rom, const std::vector<ReadyCheat>& cheats);
    void wait(const std::string& file, const std::string& title, const std::string& system,
              std::vector<DatMatch> candidates, ImportSkip reason, std::vector<ReadyCheat> cheats);
    Node::Ptr versionFor(const std::string& crc, const std::string& title);
    void skip(const std::string& file, const std::string& name, ImportSkip reason);

    Hardware hardware_;
    const DatCrcIndex& dat_;
    std::string author_;
    Node::Ptr root_;
    std::map<std::string, Node::Ptr> versions_;
    std::unordered_map<const Node*, std::string> sourceFiles_;
    std::unordered_map<const Node*, std::unordered_set<std::string>> codes_; // of each version
    std::vector<SkippedCheat> skipped_;
    std::vector<StrayLineOf> strayLines_;
    std::size_t alreadyThere_ = 0;
    bool holdsUndecided_ = false;
    std::vector<UndecidedTitle> undecided_;
    std::vector<std::vector<WaitingFile>> waiting_; // of each undecided title
    std::map<std::string, std::size_t> undecidedIndex_; // by system and match key
};

// The .cht files a user named: files as they are, folders by every "*.cht" below them in
// path order. A file that does not exist, and a folder that cannot be read, are listed as
// they are, for their reader to report by their own path.
std::vector<boost::filesystem::path> chtFilesIn(const std::vector<boost::filesystem::path>& names);

} // namespace model
