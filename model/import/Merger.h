#pragma once

#include "MergeLog.h"
#include "Node.h"

#include <string>
#include <vector>

namespace model {

// Brings the games, versions and cheats of an imported tree into a target tree without
// removing or renaming anything: new items go to the end of their parent as copies, cheats
// of the same name and author take the imported code. Everything it touches is marked
// Modified and logged (the log holds every merge of this merger).
class Merger {
public:
    explicit Merger(Node::Ptr target);
    Merger(const Merger&) = delete;
    Merger& operator=(const Merger&) = delete;

    // Merges a whole imported file; the counts start again from 0. Lets the cheat limit's
    // code_error pass, leaving what was merged so far in the target.
    void merge(const Node::Ptr& imported);
    // Merges the cheats of an imported version into a version of the target.
    void mergeVersion(const Node::Ptr& targetVersion, const Node::Ptr& importedVersion);

    // Takes back everything this merger's merges did to the target, newest first, so that a
    // merge stopped by the cheat limit can leave the target as it was.
    void rollback();

    int added() const { return added_; }
    int updated() const { return updated_; }
    // Imported cheats that the target already held as they are.
    int alreadyThere() const { return alreadyThere_; }
    const MergeLog& log() const { return log_; }

    const Node::Ptr target;

private:
    // One change to the target: a child appended to `parent`, or `cheat` updated from the
    // values kept here.
    struct Change {
        Node::Ptr parent;
        Node::Ptr cheat;
        std::string code;
        int format = 0;
        NodeFlags flags;
    };

    void append(const Node::Ptr& parent, const Node::Ptr& child);

    std::vector<Change> journal_;
    MergeLog log_;
    int added_ = 0;
    int updated_ = 0;
    int alreadyThere_ = 0;
};

} // namespace model
