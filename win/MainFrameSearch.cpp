// Find and find next: every item whose label contains the text, in tree order, collapsed
// items included; letters A to Z match either case.
#include "MainFrame.h"

#include "CodeTreeModel.h"
#include "Prompter.h"
#include "QtText.h"

#include <QLineEdit>

namespace {

QString asciiLower(QString text)
{
    for (QChar& character : text) {
        if (character >= QLatin1Char('A') && character <= QLatin1Char('Z'))
            character = QChar(character.unicode() + ('a' - 'A'));
    }
    return text;
}

bool labelContains(const model::Node& node, const QString& query)
{
    return asciiLower(toQString(node.displayText())).contains(query);
}

void collectMatches(const model::Node& node, const QString& query, std::vector<std::weak_ptr<model::Node>>& matches)
{
    for (const model::Node::Ptr& child : node.children()) {
        if (labelContains(*child, query))
            matches.push_back(child);
        collectMatches(*child, query, matches);
    }
}

} // namespace

void CMainFrame::search(const QString& text)
{
    const QString query = asciiLower(text);
    if (query != searchQuery_) {
        searchQuery_ = query;
        searchIndex_ = 0;
        searchResults_.clear();
        collectMatches(*currentDocument().root, query, searchResults_);
        if (searchResults_.empty())
            prompter_->beep();
        else
            selectNode(searchResults_.front().lock().get());
        return;
    }
    if (searchResults_.empty()) {
        prompter_->beep();
        return;
    }
    searchIndex_ = (searchIndex_ + 1) % static_cast<int>(searchResults_.size());
    const model::Node::Ptr next = searchResults_[static_cast<std::size_t>(searchIndex_)].lock();
    // The tree changed since the search: search again from the top.
    if (!next || !treeModel_->indexOf(next.get()).isValid() || !labelContains(*next, query)) {
        searchQuery_.clear();
        search(text);
        return;
    }
    selectNode(next.get());
}

void CMainFrame::findNext()
{
    if (!searchQuery_.isEmpty())
        search(searchQuery_);
    else if (!searchBox_->text().isEmpty())
        search(searchBox_->text());
}
