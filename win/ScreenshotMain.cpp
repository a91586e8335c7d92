// Opens a cheats folder in the editor, selects a cheat and saves a picture of the window:
//   quillet-screenshot FOLDER OUT.png
// Messages are printed instead of shown, so nothing waits for a click.
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "CommandId.h"
#include "ApplicationStyle.h"
#include "MainFrame.h"
#include "TreeController.h"
#include "FileCommands.h"
#include "Prompter.h"
#include "QtText.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <iostream>

namespace {

// Stands in for every dialog so a run never waits on a person: each message goes to standard error
// and is answered No, each file or folder chooser returns an empty choice, each dialog counts as
// rejected, and beeps are dropped.
class PrintingPrompter : public Prompter {
public:
    QMessageBox::StandardButton message(QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons, const QString&,
                                        QMessageBox::StandardButton) override
    {
        std::cerr << caption.toStdString() << ": " << text.toStdString() << "\n";
        // Whatever a caller does on No is what the picture will show.
        return QMessageBox::No;
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&) override { return {}; }
    QStringList chooseOpenFiles(const FilesChoice&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    int runDialog(QDialog&) override { return QDialog::Rejected; }
    void beep() override {}
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Exits with 2 for wrong arguments, kept apart from 1, which means the window or the folder or
    // the picture failed.
    if (argc != 3) {
        std::cerr << "usage: quillet-screenshot FOLDER OUT.png\n";
        return 2;
    }
    // The style and language are set before the frame is built, so its widgets are made with them.
    applyApplicationStyle(model::Language::Japanese);
    CMainFrame frame(std::make_unique<PrintingPrompter>());
    frame.resize(960, 640);
    frame.show();
    // The folder is opened only once the window is on screen; either failing ends the run with 1.
    if (!QTest::qWaitForWindowExposed(&frame)
        || !frame.fileCommands().openFolder(toPath(QString::fromLocal8Bit(argv[1]))))
        return 1;
    frame.runCommand(CmdExpandAll);
    const CodeTreeModel& model = *frame.treeModel();
    // Picks the second row under the first row under the first top-level row, so the folder needs
    // at least that shape for a cheat to be selected.
    const QModelIndex cheat = model.index(1, 0, model.index(0, 0, model.index(0, 0)));
    frame.tree().selectNode(model.nodeOf(cheat).get());
    // Gives the selection and expanded tree 300 ms to paint before the window is grabbed.
    QTest::qWait(300);
    return frame.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
