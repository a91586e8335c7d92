#pragma once

#include "Node.h"

#include <memory>
#include <string>
#include <vector>

// Find and find next over a tree: every item whose label (or, for a cheat, code) contains
// the text, in tree order, collapsed items included; letters A to Z match either case,
// other letters as they are.
class TreeSearch {
public:
    // The node to show for `text` in the tree under `root`: the first match of a text not
    // searched for last, else the match after the one shown last (after the last, the
    // first). When the tree changed so that the next match is gone or matches no more,
    // the search starts again from the top. Null when nothing matches.
    model::Node::Ptr next(const std::string& text, const model::Node& root);
    // The text searched for last; empty before the first search and after forget().
    const std::string& text() const { return text_; }
    // The next search starts from the top whatever its text.
    void forget() { text_.clear(); }

private:
    void searchAfresh(const std::string& text, const model::Node& root);
    bool stillMatches(const model::Node::Ptr& node, const model::Node& root) const;

    std::string text_;
    std::string query_; // the text in lower case
    std::vector<std::weak_ptr<model::Node>> matches_;
    std::size_t position_ = 0;
};
