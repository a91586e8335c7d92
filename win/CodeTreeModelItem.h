#pragma once

// The model's mirror of the rows Qt has been shown (see CodeTreeModel): a record per
// parent Qt has looked into. For CodeTreeModel.cpp only.
#include "CodeTreeModel.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

// What Qt has been shown of one parent: its rows (the node's children as Qt knows them)
// and the records of those rows Qt has looked into in turn.
struct CodeTreeModel::Item {
    Item(model::Node* node, Item* parent) : node(node), parent(parent) {}

    model::Node* const node;
    Item* const parent;
    std::vector<model::Node*> rows;
    bool rowsBuilt = false;
    std::unordered_map<const model::Node*, std::unique_ptr<Item>> rowItems;
    mutable std::size_t rowHint = 0; // where the node was last found among its siblings

    // The node's row in its parent: where it was last, next to it (a row was added or
    // removed before it), or wherever it is now.
    int row() const
    {
        if (!parent)
            return 0;
        const auto& siblings = parent->rows;
        for (const std::size_t near : {rowHint, rowHint + 1, rowHint - 1}) {
            if (near < siblings.size() && siblings[near] == node)
                return static_cast<int>(rowHint = near);
        }
        const auto found = std::find(siblings.begin(), siblings.end(), node);
        if (found == siblings.end())
            return -1;
        rowHint = static_cast<std::size_t>(found - siblings.begin());
        return static_cast<int>(rowHint);
    }
    // The record of the node shown at `row`; where it was shown is its first hint.
    Item* itemOfRow(model::Node* rowNode, std::size_t row)
    {
        std::unique_ptr<Item>& item = rowItems[rowNode];
        if (!item) {
            item = std::make_unique<Item>(rowNode, this);
            item->rowHint = row;
        }
        return item.get();
    }
    // Every row below the node, all levels.
    static std::size_t rowsBelowNode(const model::Node& node)
    {
        std::size_t below = 0;
        for (const model::Node::Ptr& child : node.children())
            below += 1 + rowsBelowNode(*child);
        return below;
    }
    // All rows below, as Qt knows them: a row Qt has not looked into is as in the tree.
    std::size_t rowsBelow() const
    {
        std::size_t below = 0;
        for (const model::Node* row : rows) {
            const Item* item = builtItemOfRow(row);
            below += 1 + (item ? item->rowsBelow() : rowsBelowNode(*row));
        }
        return below;
    }
    const Item* builtItemOfRow(const model::Node* rowNode) const
    {
        if (rowItems.empty())
            return nullptr; // the common case, cheaper than a lookup
        const auto found = rowItems.find(rowNode);
        return found != rowItems.end() && found->second->rowsBuilt ? found->second.get() : nullptr;
    }
};
