/*
 * Starts the editor. It answers --help, --version and usage errors without a window. Otherwise it
 * hands the path to an instance already running, or opens its own main window. The first instance
 * listens for paths sent by later starts, and once the event loop runs it opens the given path or
 * turns to recovery copies.
 */
#include "ApplicationStyle.h"
#include "HugePageHeap.h"
#include "MainFrame.h"
#include "FileCommands.h"
#include "Prompter.h"
#include "QuilletVersion.h"
#include "SingleInstance.h"
#include "StateFolder.h"
#include "Texts.h"

#include <QApplication>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

#include <cstring>
#include <iostream>
#include <optional>

namespace {

const char* const Usage = "usage: quillet [FOLDER | CODEFILE]\n";

// --help and --version are answered before any window (or display) is needed; a call
// with more than one path is a usage error.
std::optional<int> answerWithoutWindow(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout
            << Usage
            << "\nQuillet edits the cheat code files of the Zephyrbox. FOLDER is a \"cheats\" folder or the folder\n"
               "above it; CODEFILE is one code file, whose console is asked for. When Quillet is already\n"
               "running, the path opens in its window.\n\n"
               "  --help     this text\n"
               "  --version  the version\n";
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "quillet " << QUILLET_VERSION << "\n";
        return 0;
    }
    // Two or more arguments, or one starting with '-' that is not answered above (such as "-x"),
    // give the usage text and exit status 2.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::cerr << Usage;
        return 2;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = answerWithoutWindow(argc, argv))
        return *status;
    // The ordinary heap: restarted on huge pages, the editor opened large files slower.
    startup::useOneHeap();
    QApplication application(argc, argv);
    applyApplicationStyle(model::useUserLanguage());
    // The path is made absolute here, so an instance that receives it does not resolve it against
    // its own working folder.
    const QString path = argc == 2 ? QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath() : QString();

    // A start that cannot reach the first instance runs on its own rather than vanish.
    SingleInstance instance(instanceFolder());
    // With an empty instance folder no other instance can be reached, so this start just runs on
    // its own.
    const bool firstIsElsewhere = !instance.isFirst() && !instance.folder().isEmpty();
    // The start exits only when the first instance took the path; a failed send goes on to a
    // window of its own with a status message.
    if (firstIsElsewhere && instance.sendToFirst(path))
        return 0;
    CMainFrame frame;
    if (firstIsElsewhere)
        frame.statusBar()->showMessage(texts::firstInstanceNotAnswering());
    else if (privateStateFolder(QStringLiteral("recovery")).isEmpty())
        frame.statusBar()->showMessage(texts::stateFolderUnusable(stateHome(), instance.folder().isEmpty()));
    // Later starts send their paths here. The window is brought forward each time, and an empty
    // path only raises it.
    if (instance.isFirst())
        instance.listen([&frame](const QString& requested) {
            frame.show();
            frame.raise();
            frame.activateWindow();
            if (!requested.isEmpty())
                frame.fileCommands().openFromCommandLine(requested);
        });
    frame.show();
    if (!path.isEmpty())
        QTimer::singleShot(0, &frame, [&frame, path] { frame.fileCommands().openFromCommandLine(path); });
    else
        QTimer::singleShot(0, &frame, [&frame] { frame.fileCommands().openWhatHasRecoveryCopies(); });
    QApplication::exec();
    return 0;
}
