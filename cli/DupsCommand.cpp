/*
 * Lists the duplicate games, versions and cheats of one code file, each group under its size, with
 * each member shown by line and node path. findTreeDuplicates gives the groups as one flat node
 * array cut by end offsets. linesOf maps each member to its line by walking the tree in step with
 * nodeLinesOf's list, and listGroups orders the groups by their first line. The exit status is
 * Problems when any duplicate exists, else Success.
 */
#include "Command.h"
#include "Diagnostics.h"
#include "NodeLines.h"
#include "Wording.h"

#include "TreeWalk.h"

#include <algorithm>
#include <ostream>
#include <unordered_map>

namespace cli {

namespace {

// The line of each duplicate in the file; 0 for all when the lines cannot be told.
std::unordered_map<const model::Node*, int> linesOf(const std::string& file, model::Node& root,
                                                    const model::DuplicateGroups& groups)
{
    std::unordered_map<const model::Node*, int> lines;
    // Every member gets an entry first, so lines.at below finds each one even when no line numbers
    // are available.
    for (const model::Node* node : groups.nodes)
        lines.emplace(node, 0);
    // nodeLines is indexed in the order forEachNodeBelow visits nodes. index counts every visited
    // node, not only duplicates, to stay in step with it.
    const std::vector<int> nodeLines = nodeLinesOf(file, root);
    if (nodeLines.empty())
        return lines;
    std::size_t index = 0;
    model::forEachNodeBelow(root, [&](const model::Node& node) {
        if (const auto found = lines.find(&node); found != lines.end())
            found->second = nodeLines[index];
        ++index;
    });
    return lines;
}

// "FILE:LINE: PATH", or "FILE: PATH" without a line.
void printMember(std::ostream& out, const std::string& file, int line, const model::Node& node)
{
    out << file;
    if (line > 0)
        out << ":" << line;
    out << ": " << node.path(model::MessagePathPartBytes) << "\n";
}

// Each group under a line with its size, members in the order of the file, groups in the
// order of their first members.
void listGroups(std::ostream& out, const std::string& file, const model::DuplicateGroups& groups,
                const std::unordered_map<const model::Node*, int>& lines)
{
    struct Group {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Group> ordered;
    std::size_t begin = 0;
    // Each end offset closes a group that begins where the previous one ended. Example: ends {2,
    // 5} give the groups [0, 2) and [2, 5).
    for (const std::size_t end : groups.ends)
        ordered.push_back({std::exchange(begin, end), end});
    const auto firstLine = [&](const Group& group) { return lines.at(groups.nodes[group.begin]); };
    // stable_sort keeps the findTreeDuplicates order among groups whose first lines tie, which is
    // every group when all lines are 0.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const Group& a, const Group& b) { return firstLine(a) < firstLine(b); });
    for (const Group& group : ordered) {
        out << say({model::N_("%1% 件:"), "%1% entries:"}, group.end - group.begin) << "\n";
        for (std::size_t member = group.begin; member < group.end; ++member)
            printMember(out, file, lines.at(groups.nodes[member]), *groups.nodes[member]);
    }
}

} // namespace

int runDups(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, 1);
    const std::string& file = line.positional()[0];
    const model::Node::Ptr root = readCodeFileReporting(file, io.err);
    if (!root)
        return Problems;
    const model::TreeDuplicates duplicates = model::findTreeDuplicates(*root);
    // No groups means nothing is printed and the status is Success.
    if (duplicates.groups.ends.empty())
        return Success;
    listGroups(io.out, file, duplicates.groups, linesOf(file, *root, duplicates.groups));
    // Once duplicates are listed, the exit status is 1.
    return Problems;
}

} // namespace cli
