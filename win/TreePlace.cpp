/*
 * Turns a node into the labels on its way down from the root, and turns such paths back into nodes
 * of another tree, so a place outlives a reload.
 */
#include "TreePlace.h"

#include <algorithm>
#include <unordered_map>

NodePath pathOf(const model::Node& node)
{
    NodePath path;
    // The root's own label is left out; the walk also stops at a parent that is gone.
    for (const model::Node* at = &node; at && at->type != model::NodeType::Root; at = at->parent().lock().get())
        path.push_back(at->displayText());
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<const model::Node*> nodesAtPaths(const model::Node& root, const std::vector<NodePath>& paths)
{
    std::unordered_map<std::string, const model::Node*> games;
    for (const model::Node::Ptr& game : root.children())
        games.emplace(game->displayText(), game.get()); // the first of a name, as a search would find
    std::vector<const model::Node*> found;
    for (const NodePath& path : paths) {
        // An empty path or an unknown game gives null.
        const auto game = path.empty() ? games.end() : games.find(path.front());
        const model::Node* at = game == games.end() ? nullptr : game->second;
        // Each further label is looked up under the node reached so far; a miss makes the node
        // null and ends the walk.
        for (std::size_t level = 1; at && level < path.size(); ++level)
            at = at->findByDisplayText(path[level]).get();
        found.push_back(at);
    }
    return found;
}
