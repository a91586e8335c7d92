// Find and find next: the search itself is TreeSearch's; the frame shows what it finds.
#include "MainFrame.h"

#include "Prompter.h"
#include "QtText.h"

#include <QLineEdit>

void CMainFrame::search(const QString& text)
{
    if (const model::Node::Ptr found = treeSearch_.next(toUtf8(text), *currentDocument().root))
        selectNode(found.get());
    else
        prompter_->beep();
}

void CMainFrame::findNext()
{
    if (!treeSearch_.text().empty())
        search(toQString(treeSearch_.text()));
    else if (!searchBox_->text().isEmpty())
        search(searchBox_->text());
}
