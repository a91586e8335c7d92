#pragma once

#include "Node.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace model {

// What a merge added or updated. The entries point at the nodes and are put into words
// only when someone reads them, so a large merge costs a pointer per change.
struct MergeLogEntry {
    enum Kind { Added, Updated };
    Node::Ptr node;
    Kind kind;
};
using MergeLog = std::vector<MergeLogEntry>;

// "PATH Added." or "PATH Updated.", each part of the path cut to `maxPartBytes`.
std::string mergeLogLine(const MergeLogEntry& entry, std::size_t maxPartBytes = std::string::npos);
// Every line, as they are made.
void writeMergeLog(std::ostream& out, const MergeLog& log);
std::string mergeLogText(const MergeLog& log);

} // namespace model
