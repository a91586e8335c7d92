/*
 * Re-reads the file, takes the start line of each element, and keeps them only when their number
 * equals the nodes forEachNodeBelow visits.
 */
#include "NodeLines.h"

#include "ElementLines.h"
#include "FileContent.h"
#include "TreeWalk.h"

#include <exception>

namespace cli {

std::vector<int> nodeLinesOf(const std::string& file, model::Node& root)
{
    std::vector<int> lines;
    try {
        const model::FileContent content = model::readFileContent(file);
        lines = model::elementLines(content.bytes.get(), content.size);
    } catch (const std::exception&) {
        return {};
    }
    std::size_t nodes = 0;
    model::forEachNodeBelow(root, [&nodes](const model::Node&) { ++nodes; });
    // A count mismatch means the n-th line could belong to a different node.
    if (nodes != lines.size())
        return {};
    return lines;
}

} // namespace cli
