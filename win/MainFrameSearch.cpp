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
    if (query != searchQuery) {
        searchQuery = query;
        searchIndex = 0;
        searchResults.clear();
        collectMatches(*currentDocument().root, query, searchResults);
        if (searchResults.empty())
            prompter_->beep();
        else
            selectNode(searchResults.front().lock().get());
        return;
    }
    if (searchResults.empty()) {
        prompter_->beep();
        return;
    }
    searchIndex = (searchIndex + 1) % static_cast<int>(searchResults.size());
    const model::Node::Ptr next = searchResults[static_cast<std::size_t>(searchIndex)].lock();
    // The tree changed since the search: search again from the top.
    if (!next || !treeModel_->indexOf(next.get()).isValid() || !labelContains(*next, query)) {
        searchQuery.clear();
        search(text);
        return;
    }
    selectNode(next.get());
}

void CMainFrame::findNext()
{
    if (!searchQuery.isEmpty())
        search(searchQuery);
    else if (!searchBox_->text().isEmpty())
        search(searchBox_->text());
}
