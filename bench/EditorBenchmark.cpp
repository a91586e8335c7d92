// The editor on a large generated file, offscreen, side by side with quillet-cli in one
// run: opening and showing the tree against `check`, expand all and a search, saving
// against `format`, and importing a second file of the same size against reading both.
#include "AcceptingPrompter.h"
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "CodeGenerator.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "CommandId.h"
#include "HugePageHeap.h"
#include "MainFrame.h"
#include "FileCommands.h"
#include "QtText.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <functional>

namespace fs = boost::filesystem;

namespace {

double seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

double runCli(const QStringList& arguments)
{
    // The time includes starting the process, and the relative program path means the bench runs
    // from the folder that holds build.
    return seconds([&] {
        QProcess process;
        process.start(QStringLiteral("build/cli/quillet-cli"), arguments);
        // -1 waits with no timeout.
        process.waitForFinished(-1);
    });
}

void report(const char* what, double measured, double budget, const char* budgetName)
{
    // A ratio above one is over the budget.
    std::printf("%-34s %7.3f s   %-28s %7.3f s   ratio %5.2f %s\n", what, measured, budgetName, budget,
                measured / budget, measured <= budget ? "(ok)" : "(over)");
}

fs::path generated(const char* name, long crcBase)
{
    const fs::path path = fs::path("bench/out") / name;
    // Written only when missing, so a file from an earlier run is reused as is; 5000 games × 4
    // versions × 30 cheats.
    if (!fs::exists(path))
        model::writeCodeFile(path, *bench::generateCodes({5000, 4, 30, crcBase, 0}));
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    startup::useOneHeap(); // as the editor itself starts
    // Set before QApplication is made, which is when the platform is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fs::create_directories("bench/out");
    const fs::path file = generated("large-gba.xml", 0x10000000);
    // Bases 0x10000000 and 0x20000000 each span 20,000 CRCs, so the second file shares none with
    // the first and the import adds all of it.
    const fs::path second = generated("merge-all-new.xml", 0x20000000);
    const fs::path working = "bench/out/editor-codes-gba.xml";
    // The save below writes over the working copy, so the generated file stays unchanged.
    fs::copy_file(file, working, fs::copy_options::overwrite_existing);
    const QString workingText = pathText(working);

    auto owned = std::make_unique<AcceptingPrompter>();
    // Kept before ownership moves into the frame, so paths can be filled in later.
    AcceptingPrompter& prompter = *owned;
    CMainFrame frame(std::move(owned));
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        return 1;

    const double check = runCli({QStringLiteral("check"), workingText});
    const double open = seconds([&] {
        frame.fileCommands().openFile(working);
        // Lets the tree lay out and paint inside the timed span.
        QApplication::processEvents();
    });
    report("open and show the tree", open, 1.5 * check, "1.5 x quillet-cli check");
    report("expand all", seconds([&] {
               frame.runCommand(CmdExpandAll);
               QApplication::processEvents();
           }),
           1.0, "one second");
    frame.searchBox()->setText(QStringLiteral("racer"));
    report("search for \"racer\"", seconds([&] { frame.runCommand(CmdFindNext); }), 1.0, "one second");
    frame.runCommand(CmdCollapseAll);

    const double format = runCli(
        {QStringLiteral("format"), workingText, QStringLiteral("-o"), QStringLiteral("bench/out/editor-format.xml")});
    // Marked modified so that save writes the file.
    frame.workspace().setModified(frame.current(), true);
    report("save", seconds([&] { frame.fileCommands().save(); }), 1.5 * format, "1.5 x quillet-cli format");

    const double readBoth = seconds([&] {
        // The trees are dropped; only the reading time counts.
        model::readCodeFile(working);
        model::readCodeFile(second);
    });
    // Answers the import's file chooser.
    prompter.paths = {pathText(second)};
    report("import a file of the same size", seconds([&] { frame.runCommand(CmdImportCodeFile); }), readBoth,
           "reading both files");
    return 0;
}
