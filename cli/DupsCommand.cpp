#include "Command.h"
#include "Diagnostics.h"

#include "TreeWalk.h"

#include <ostream>

namespace cli {

namespace {

// Every node marked Duplicate, in tree order, by its path.
int listDuplicates(const model::Node& node, std::ostream& out)
{
    int listed = 0;
    if (node.flags.test(model::Node::Duplicate)) {
        out << node.path(model::MessagePathPartBytes) << "\n";
        ++listed;
    }
    for (const model::Node::Ptr& child : node.children())
        listed += listDuplicates(*child, out);
    return listed;
}

} // namespace

int runDups(const CommandLine& line, Streams& io)
{
    requirePositional(line, 1, 1);
    const model::Node::Ptr root = readCodeFileReporting(line.positional()[0], io.err);
    if (!root)
        return Problems;
    model::markTreeDuplicates(*root);
    return listDuplicates(*root, io.out) > 0 ? Problems : Success;
}

} // namespace cli
