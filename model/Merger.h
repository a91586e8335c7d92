#pragma once

#include "Node.h"

#include <sstream>
#include <string>

namespace model {

// Brings the games, versions and cheats of an imported tree into a target tree without
// removing or renaming anything: new items go to the end of their parent as copies, cheats
// of the same name and author take the imported code. Everything it touches is marked
// Modified and logged.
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

    int added() const { return added_; }
    int updated() const { return updated_; }
    std::string log() const { return log_.str(); }

    const Node::Ptr target;

private:
    void logLine(const Node& node, const char* what);

    std::ostringstream log_;
    int added_ = 0;
    int updated_ = 0;
};

} // namespace model
