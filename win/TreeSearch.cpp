/*
 * A new text collects weak pointers to every matching node in tree order; later calls with the
 * same text step through them. An expired pointer, or a node that moved out of the tree or stopped
 * matching, starts the search over.
 */
#include "TreeSearch.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <locale>

namespace {

std::string asciiLower(const std::string& text)
{
    // With the classic locale, only A to Z are folded.
    return boost::algorithm::to_lower_copy(text, std::locale::classic());
}

// The label, and a cheat's code too (as stored: its lines joined by ",").
bool labelContains(const model::Node& node, const std::string& query)
{
    return asciiLower(node.displayText()).find(query) != std::string::npos
           || (node.type == model::NodeType::Cheat && asciiLower(node.code.str()).find(query) != std::string::npos);
}

void collectMatches(const model::Node& node, const std::string& query, std::vector<std::weak_ptr<model::Node>>& matches)
{
    for (const model::Node::Ptr& child : node.children()) {
        if (labelContains(*child, query))
            matches.push_back(child);
        // Pre-order: a node comes before its children; the root itself is not tested.
        collectMatches(*child, query, matches);
    }
}

bool isBelow(const model::Node& node, const model::Node& root)
{
    // Walks the parents; a node cut off from the tree is not below root.
    for (model::Node::Ptr parent = node.parent().lock(); parent; parent = parent->parent().lock())
        if (parent.get() == &root)
            return true;
    return false;
}

} // namespace

model::Node::Ptr TreeSearch::next(const std::string& text, const model::Node& root)
{
    if (text != text_) {
        searchAfresh(text, root);
        return matches_.empty() ? nullptr : matches_.front().lock();
    }
    if (matches_.empty())
        return nullptr;
    // Wraps around: with 3 matches, position 2 goes back to 0.
    position_ = (position_ + 1) % matches_.size();
    model::Node::Ptr found = matches_[position_].lock();
    // An expired node locks to null and fails stillMatches.
    if (!stillMatches(found, root)) {
        searchAfresh(text, root);
        return matches_.empty() ? nullptr : matches_.front().lock();
    }
    return found;
}

void TreeSearch::searchAfresh(const std::string& text, const model::Node& root)
{
    text_ = text;
    query_ = asciiLower(text);
    position_ = 0;
    matches_.clear();
    collectMatches(root, query_, matches_);
}

bool TreeSearch::stillMatches(const model::Node::Ptr& node, const model::Node& root) const
{
    return node && isBelow(*node, root) && labelContains(*node, query_);
}
