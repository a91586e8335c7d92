#pragma once

#include "DatCrcIndex.h"
#include "Hardware.h"
#include "ImportSkip.h"
#include "Node.h"
#include "RetroArchCheats.h"

#include <boost/filesystem/path.hpp>

#include <map>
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
};

// The .cht files a user named: files as they are, folders by every "*.cht" below them in
// path order. A file that does not exist, and a folder that cannot be read, are listed as
// they are, for their reader to report by their own path.
std::vector<boost::filesystem::path> chtFilesIn(const std::vector<boost::filesystem::path>& names);

} // namespace model
