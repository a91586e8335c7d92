// Merging other code files into the open documents, and adding versions from the
// console's game database.
#include "MainFrame.h"

#include "CheatsFolder.h"
#include "CodeFileReader.h"
#include "Exceptions.h"
#include "Merger.h"
#include "Prompter.h"
#include "QtText.h"
#include "ReadError.h"
#include "Texts.h"
#include "UiText.h"
#include "WaitCursor.h"

#include <algorithm>

namespace fs = boost::filesystem;

namespace {

// What the details box of the counts message can show at once without freezing.
constexpr std::size_t MaxDetailLines = 300;

// The first lines of the notes and then of the merge log, each path part cut short, and
// how many more there are.
QString importDetails(const QStringList& notes, const model::MergeLog& log)
{
    QStringList lines = notes.mid(0, static_cast<int>(MaxDetailLines));
    for (std::size_t i = 0; i < log.size() && static_cast<std::size_t>(lines.size()) < MaxDetailLines; ++i)
        lines << toQString(model::mergeLogLine(log[i], model::MessagePathPartBytes));
    const std::size_t all = static_cast<std::size_t>(notes.size()) + log.size();
    if (all > MaxDetailLines)
        lines << texts::moreLines(all - MaxDetailLines);
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

void CMainFrame::importCodeFile()
{
    const QString file = chooseOpenFile(QStringLiteral("importCodeFile"), texts::openCodeFileFilter());
    if (file.isEmpty())
        return;
    const WaitCursor wait;
    Document imported;
    if (!workspace_.loadDocument(imported, toPath(file)))
        return;
    mergeIntoCurrent(imported.root, file, {});
}

// Asks, merges an imported tree into the current console's document and reports the counts
// (and `moreCounts` after them) with `notes` and the merge log as details. The import cannot be undone.
void CMainFrame::mergeIntoCurrent(const model::Node::Ptr& imported, const QString& source, const QStringList& notes,
                                  const QString& moreCounts)
{
    if (prompter_->message(QMessageBox::Question, texts::importConfirmCaption(),
                           texts::importQuestion(source, ui(model::HardwareDisplayNames[current_])),
                           QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // A merge stopped by the cheat limit is taken back: the document stays as it was.
    model::Merger merger(currentDocument().root);
    try {
        merger.merge(imported);
    } catch (const std::runtime_error& error) {
        merger.rollback();
        prompter_->showError(error);
        return;
    }
    currentDocument().history.clear();
    prompter_->message(QMessageBox::Information, texts::importCaption(),
                       texts::importCounts(merger.added(), merger.updated()) + moreCounts, QMessageBox::Ok,
                       importDetails(notes, merger.log()));
    rebuildTree();
    markModified();
    updateConsoleMenu();
}

void CMainFrame::importCheatsFolder()
{
    const QString chosen = chooseFolder(QStringLiteral("importFolder"), texts::chooseImportFolder());
    if (chosen.isEmpty())
        return;
    const fs::path folder = model::cheatsFolderIn(toPath(chosen));
    const WaitCursor wait;
    for (int console = 0; console < model::HardwareCount; ++console) {
        if (workspace_.isLoaded(console))
            continue;
        if (!loadConsole(console))
            return;
        workspace_.gameDatabase().addVersionsTo(workspace_.document(console).root, console);
    }
    // All seven files are read before anything is merged.
    model::ConsoleTrees targets;
    model::ConsoleTrees sources;
    for (int console = 0; console < model::HardwareCount; ++console) {
        const auto index = static_cast<std::size_t>(console);
        Document source;
        const fs::path file = folder / model::HardwareCodeFileNames[console];
        try {
            workspace_.readDocument(source, file);
        } catch (const model::stream_error& error) {
            // A file that cannot be read is reported by the reader's own words, and its path.
            prompter_->message(QMessageBox::Critical, QString(),
                               toQString(error.what()) + QLatin1Char('\n') + toQString(error.file));
            return;
        } catch (...) {
            showReadError(*prompter_, pathText(file));
            return;
        }
        targets[index] = workspace_.document(console).root;
        sources[index] = source.root;
    }
    model::FolderMergeResult result;
    try {
        result = model::mergeConsoleTrees(targets, sources);
    } catch (const std::runtime_error& error) {
        prompter_->showError(error);
        return;
    }
    prompter_->message(QMessageBox::Information, texts::importCaption(),
                       texts::importCounts(result.added, result.updated), QMessageBox::Ok,
                       importDetails({}, result.log));
    rebuildTree();
    markModified();
    updateConsoleMenu();
}

void CMainFrame::addDatabaseCrcs()
{
    const QString file = chooseOpenFile(QStringLiteral("database"), texts::databaseFilter());
    if (file.isEmpty())
        return;
    const WaitCursor wait;
    try {
        workspace_.gameDatabase().load(toPath(file));
    } catch (const std::exception&) {
        showReadError(*prompter_, file);
    }
    if (workspace_.gameDatabase().addVersionsTo(currentDocument().root, current_) > 0) {
        currentDocument().history.clear();
        markModified();
        rebuildTree();
    }
}
