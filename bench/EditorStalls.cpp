// The editor offscreen on the pathological files that bench/pathological writes: for each
// step, its time and the longest stretch in which the window's event loop stood still
// (a tick every 10 ms that did not come). A step may take long behind a wait that keeps
// the window alive; it must never stand still for more than a second.
//   editor_stalls FOLDER   (bench/out/pathological)
#include "AcceptingPrompter.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "CommandId.h"
#include "HugePageHeap.h"
#include "MainFrame.h"
#include "TreeController.h"
#include "FileCommands.h"
#include "QtText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>

namespace fs = boost::filesystem;

namespace {

constexpr qint64 LongestAllowedStallMs = 1000;

// Prints the caption of every message, so that a refusal shows in the output.
class PrintingPrompter : public AcceptingPrompter {
public:
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons, const QString& details,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // Only the first 100 characters of the text, to keep the output short.
        std::cout << "    message: " << caption.toStdString() << ": " << text.left(100).toStdString() << "\n";
        return AcceptingPrompter::message(icon, caption, text, buttons, details, defaultButton);
    }
};

// Measures how long the event loop goes without running: the timer only fires while events are
// processed, and main never enters exec, so ticks arrive only inside waits that process events and
// in the processEvents after each step; a step that never processes events shows its whole time as
// one stall.
class StallMeter {
public:
    StallMeter()
    {
        ticker_.setInterval(10);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
        clock_.start();
        ticker_.start();
    }

    // Runs `work` and prints its time and the longest stall of the event loop in it.
    void measure(const char* step, const std::function<void()>& work)
    {
        const qint64 started = clock_.elapsed();
        // Closes the gap since the last step, which passed outside any event processing, before
        // longest_ is reset so that it is not counted.
        tick();
        longest_ = 0;
        work();
        // Delivers ticks that fell due during the step; the tick after it closes the last gap.
        QApplication::processEvents();
        tick();
        const double seconds = (clock_.elapsed() - started) / 1000.0;
        std::printf("%-40s %8.2f s   longest stall %7.3f s %s\n", step, seconds, longest_ / 1000.0,
                    longest_ <= LongestAllowedStallMs ? "(ok)" : "(over)");
        std::fflush(stdout);
    }

private:
    void tick()
    {
        const qint64 now = clock_.elapsed();
        // e.g. ticks at 120 ms and 1370 ms record a 1.25 s stall.
        longest_ = std::max(longest_, now - lastTick_);
        lastTick_ = now;
    }

    QTimer ticker_;
    QElapsedTimer clock_;
    // Zero with the clock started in the constructor, so the first gap is measured from
    // construction.
    qint64 lastTick_ = 0;
    qint64 longest_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    startup::useOneHeap(); // as the editor itself starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Checked after QApplication, which takes Qt's own options out of argc and argv.
    if (argc != 2) {
        std::cerr << "usage: editor_stalls FOLDER\n";
        return 2;
    }
    const fs::path folder(argv[1]);
    auto owned = std::make_unique<PrintingPrompter>();
    // Kept before ownership moves into the frame, so the import below can queue its file.
    PrintingPrompter& prompter = *owned;
    CMainFrame frame(std::move(owned));
    frame.resize(960, 640);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        return 1;
    StallMeter meter;
    const CodeTreeModel& tree = *frame.treeModel();
    const auto open = [&](const char* step, const char* file) {
        meter.measure(step, [&] { frame.fileCommands().openFile(folder / file); });
    };
    const auto selectFirstCheat = [&] {
        // Row 0 at each level: the first game, its first version and its first cheat; the open
        // file must have one.
        frame.tree().selectNode(tree.nodeOf(tree.index(0, 0, tree.index(0, 0, tree.index(0, 0)))).get());
    };

    const auto reportLast = [&](const char* what, const model::Node* last) {
        const QScrollBar* bar = frame.treeView()->verticalScrollBar();
        // Shows whether End reached the given node and scrolled the view to the bottom.
        std::printf("    the current item is the last %s: %s; the scroll bar is at its end: %s\n", what,
                    tree.nodeOf(frame.treeView()->currentIndex()).get() == last ? "yes" : "no",
                    bar->value() == bar->maximum() ? "yes" : "no");
    };
    // Saved over, so a copy.
    fs::copy_file(folder / "games-300k.xml", folder / "editor-games-300k.xml", fs::copy_options::overwrite_existing);
    open("open 300,000 games", "editor-games-300k.xml");
    // Taken right after opening, before any edit; the cheat deleted below sits under it, and the
    // game itself stays in the tree.
    const model::Node& lastGame = *frame.currentDocument().root->children().back();
    meter.measure("  expand all", [&] { frame.runCommand(CmdExpandAll); });
    // After expand all, End goes to the last row, the last cheat of the last version of the last
    // game.
    meter.measure("  End", [&] { QTest::keyClick(frame.treeView(), Qt::Key_End); });
    reportLast("cheat", lastGame.children().back()->children().back().get());
    meter.measure("  delete it", [&] { frame.runCommand(CmdDelete); });
    meter.measure("  undo", [&] { frame.runCommand(CmdUndo); });
    meter.measure("  collapse all", [&] { frame.runCommand(CmdCollapseAll); });
    // With everything collapsed the last row is the last game.
    meter.measure("  End", [&] { QTest::keyClick(frame.treeView(), Qt::Key_End); });
    reportLast("game", &lastGame);

    fs::copy_file(folder / "empty-games.xml", folder / "editor-empty-games.xml", fs::copy_options::overwrite_existing);
    open("open 10M empty games", "editor-empty-games.xml");
    meter.measure("  expand all", [&] { frame.runCommand(CmdExpandAll); });
    meter.measure("  select the last game",
                  [&] { frame.tree().selectNode(frame.currentDocument().root->children().back().get()); });
    // No title starts with x, so the view's keyboard search finds no row to go to.
    meter.measure("  type a letter no title starts with",
                  [&] { QTest::keyClicks(frame.treeView(), QStringLiteral("x")); });
    meter.measure("  expand all again", [&] { frame.runCommand(CmdExpandAll); });
    meter.measure("  collapse all", [&] { frame.runCommand(CmdCollapseAll); });
    // Selected outside measure, so only the delete and its undo are timed.
    frame.tree().selectNode(frame.currentDocument().root->children().front().get());
    meter.measure("  delete the first game", [&] { frame.runCommand(CmdDelete); });
    meter.measure("  undo", [&] { frame.runCommand(CmdUndo); });
    frame.searchBox()->setText(QStringLiteral("x"));
    meter.measure("  search", [&] { frame.runCommand(CmdFindNext); });
    meter.measure("  save", [&] {
        // Marked modified so that save writes; this overwrites the editor- copy made above.
        frame.workspace().setModified(frame.current(), true);
        frame.fileCommands().save();
    });
    open("open 100M line feeds", "line-feeds.xml");
    // Any message this file raises is printed by PrintingPrompter and answered as
    // AcceptingPrompter does.
    open("open refused at first", "refused-first.xml");
    for (const char* shape : {"deep-quoted-name.xml", "deep-bracket.xml", "deep-comment.xml"})
        open((std::string("open ") + shape).c_str(), shape);
    open("open a 20 MB code", "huge-code.xml");
    meter.measure("  select it", selectFirstCheat);
    // Each is expanded and its first cheat selected, so the first game must have a version with a
    // cheat.
    for (const char* file : {"lint-codes-fc.xml", "dups.xml"}) {
        open((std::string("open ") + file).c_str(), file);
        meter.measure("  expand all and select", [&] {
            frame.runCommand(CmdExpandAll);
            selectFirstCheat();
        });
    }
    open("open long-title-target.xml", "long-title-target.xml");
    // Queued for the import's file chooser.
    prompter.paths = {pathText(folder / "long-title-source.xml")};
    meter.measure("  import long-title-source.xml", [&] { frame.runCommand(CmdImportCodeFile); });
    return 0;
}
