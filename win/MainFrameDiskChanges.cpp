// Files that another program changes while they are open.
#include "MainFrame.h"

#include "Prompter.h"
#include "QtText.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QTimer>

// A loaded console of the open folder, or the one open file.
bool CMainFrame::isOpenConsole(model::Hardware console) const
{
    const bool belongsToTheOpenFile = openMode != OpenMode::FileOpen || console == current;
    return belongsToTheOpenFile && loaded[static_cast<std::size_t>(console)];
}

bool CMainFrame::fileChangedOnDisk(model::Hardware console) const
{
    const Document& document = *documents[static_cast<std::size_t>(console)];
    return document.diskStamp && !model::fileMatchesStamp(documentPath(console), *document.diskStamp);
}

// Reads the console's file again in place of its document; a failed read is shown and
// keeps the document.
bool CMainFrame::reloadConsole(model::Hardware console)
{
    auto fresh = std::make_unique<Document>();
    if (!loadDocument(*fresh, documentPath(console))) {
        documents[static_cast<std::size_t>(console)]->keptOverDiskChange = true;
        return false;
    }
    documents[static_cast<std::size_t>(console)] = std::move(fresh);
    modified[static_cast<std::size_t>(console)] = false;
    if (console == current)
        rebuildTree();
    updateConsoleMenu();
    updateCommandStates();
    return true;
}

void CMainFrame::checkFilesOnDisk()
{
    if (checkingDisk_)
        return;
    const QScopedValueRollback<bool> guard(checkingDisk_, true);
    for (int console = 0; console < model::HardwareCount; ++console) {
        Document& document = *documents[static_cast<std::size_t>(console)];
        if (!isOpenConsole(console) || document.keptOverDiskChange || !fileChangedOnDisk(console))
            continue;
        if (!modified[static_cast<std::size_t>(console)]
            || prompter_->message(QMessageBox::Question, QStringLiteral("確認"),
                                  QStringLiteral("%1 は他のプログラムによって変更されています。\n"
                                                 "読み込み直しますか？（このファイルへの保存されていない変更は失われます）")
                                      .arg(pathText(documentPath(console))),
                                  QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes)
            reloadConsole(console);
        else
            document.keptOverDiskChange = true;
    }
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // After the activation has settled, so that a question asked then does not nest.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &CMainFrame::checkFilesOnDisk);
}
