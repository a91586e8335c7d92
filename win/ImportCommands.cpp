#include "ImportCommands.h"

#include "CheatsFolder.h"
#include "CommandId.h"
#include "Diagnostic.h"
#include "Exceptions.h"
#include "FileDialogs.h"
#include "Merger.h"
#include "NoIntroDat.h"
#include "Prompter.h"
#include "QtText.h"
#include "ReadError.h"
#include "RetroArchImport.h"
#include "RomChoiceDialog.h"
#include "Texts.h"
#include "TreeWalk.h"
#include "UiText.h"
#include "WaitCursor.h"
#include "Workspace.h"

#include <QFileInfo>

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

// The exception being handled as quillet-cli prints it.
QString readErrorLine(const QString& file)
{
    return toQString(model::diagnosticText(model::currentExceptionDiagnostic(toUtf8(file))));
}

} // namespace

ImportCommands::ImportCommands(Workspace& workspace, Prompter& prompter) : workspace_(workspace), prompter_(prompter) {}

CommandOutcome ImportCommands::run(int command, model::Hardware console, FileDialogs& dialogs)
{
    switch (command) {
    case CmdImportCodeFile: {
        const QString file = dialogs.chooseOpenFile(QStringLiteral("importCodeFile"), texts::openCodeFileFilter());
        return file.isEmpty() ? CommandOutcome::Unchanged : importCodeFile(console, file);
    }
    case CmdImportCheatsFolder: {
        const QString folder = dialogs.chooseFolder(QStringLiteral("importFolder"), texts::chooseImportFolder());
        return folder.isEmpty() ? CommandOutcome::Unchanged : importCheatsFolder(folder);
    }
    case CmdAddDatabase: {
        const QString file = dialogs.chooseOpenFile(QStringLiteral("database"), texts::databaseFilter());
        if (file.isEmpty() || !mayEmptyHistory(console))
            return CommandOutcome::Unchanged;
        return addDatabaseCrcs(console, file);
    }
    case CmdImportRetroArch: return chooseAndImportRetroArchCheats(console, dialogs);
    default: return CommandOutcome::Unchanged;
    }
}

// The cheat files or folders, then the DAT files (those chosen last for this console
// preselected).
CommandOutcome ImportCommands::chooseAndImportRetroArchCheats(model::Hardware console, FileDialogs& dialogs)
{
    const QStringList sources = dialogs.chooseOpenFiles(QStringLiteral("importCht"),
                                                        {texts::chooseChtFiles(), texts::chtFilter(), {}, {}, true});
    if (sources.isEmpty())
        return CommandOutcome::Unchanged;
    // The DAT dialog starts beside the DATs chosen last for this console, else beside the
    // cheat files.
    const QFileInfo firstSource(sources.first());
    const QString chtFolder = firstSource.isDir() ? firstSource.absoluteFilePath() : firstSource.absolutePath();
    const QStringList dats = dialogs.chooseOpenFiles(
        QStringLiteral("datFiles"), {texts::chooseDatFiles(), texts::datFilter(), {}, datFiles(console), false},
        datFiles(console).isEmpty() ? chtFolder : QFileInfo(datFiles(console).first()).absolutePath());
    return dats.isEmpty() ? CommandOutcome::Unchanged : importRetroArchCheats(console, sources, dats);
}

// A file named for another console holds codes that would be wrong here: the user says
// first whether they come anyway (not by default).
CommandOutcome ImportCommands::importCodeFile(model::Hardware console, const QString& file)
{
    const std::optional<model::Hardware> named = model::hardwareFromFileName(toPath(file));
    if (named && *named != console
        && prompter_.message(QMessageBox::Warning, texts::importConfirmCaption(),
                             texts::otherConsolesFile(file, ui(model::HardwareDisplayNames[*named]),
                                                      ui(model::HardwareDisplayNames[console])),
                             QMessageBox::Yes | QMessageBox::No, QString(), QMessageBox::No)
               != QMessageBox::Yes)
        return CommandOutcome::Unchanged;
    const WaitCursor wait;
    Document imported;
    if (!workspace_.loadDocument(imported, toPath(file)))
        return CommandOutcome::Unchanged;
    return mergeInto(console, imported.root, file, {});
}

// Asks, merges an imported tree into the console's document and reports the counts (and
// `moreCounts` after them) with `notes` and the merge log as details.
CommandOutcome ImportCommands::mergeInto(model::Hardware console, const model::Node::Ptr& imported,
                                         const QString& source, const QStringList& notes, const QString& moreCounts)
{
    if (prompter_.message(QMessageBox::Question, texts::importConfirmCaption(),
                          texts::importQuestion(source, ui(model::HardwareDisplayNames[console])),
                          QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return CommandOutcome::Unchanged;
    Document& target = workspace_.document(console);
    // A merge stopped by the cheat limit is taken back: the document stays as it was.
    model::Merger merger(target.root);
    try {
        merger.merge(imported);
    } catch (const std::runtime_error& error) {
        merger.rollback();
        prompter_.showError(error);
        return CommandOutcome::Unchanged;
    }
    target.history.clear();
    prompter_.message(QMessageBox::Information, texts::importCaption(),
                      texts::importCounts(merger.added(), merger.updated()) + moreCounts, QMessageBox::Ok,
                      importDetails(notes, merger.log()));
    return CommandOutcome::Changed;
}

CommandOutcome ImportCommands::importCheatsFolder(const QString& chosen)
{
    const fs::path folder = model::cheatsFolderIn(toPath(chosen));
    const WaitCursor wait;
    for (int console = 0; console < model::HardwareCount; ++console) {
        if (workspace_.isLoaded(console))
            continue;
        if (!workspace_.loadConsole(console))
            return CommandOutcome::Unchanged;
        workspace_.gameDatabase().addVersionsTo(workspace_.document(console).root, console);
    }
    model::ConsoleTrees targets;
    for (int console = 0; console < model::HardwareCount; ++console)
        targets[index(console)] = workspace_.document(console).root;
    // Each file is read on a worker; a file that cannot be read is reported here, by the
    // reader's own words and its path, and ends the import before anything is merged.
    struct ReadReported {};
    const auto read = [this](const fs::path& file) -> model::Node::Ptr {
        try {
            Document source;
            workspace_.readDocument(source, file);
            return source.root;
        } catch (const model::stream_error& error) {
            prompter_.message(QMessageBox::Critical, QString(),
                              toQString(error.what()) + QLatin1Char('\n') + toQString(error.file));
        } catch (...) {
            showReadError(prompter_, pathText(file));
        }
        throw ReadReported();
    };
    model::FolderMergeResult result;
    try {
        result = model::mergeCheatsFolder(targets, folder, read);
    } catch (const ReadReported&) {
        return CommandOutcome::Unchanged;
    } catch (const std::runtime_error& error) {
        prompter_.showError(error);
        return CommandOutcome::Unchanged;
    }
    prompter_.message(QMessageBox::Information, texts::importCaption(),
                      texts::importCounts(result.added, result.updated), QMessageBox::Ok,
                      importDetails({}, result.log));
    return CommandOutcome::Changed;
}

// Adding a database's CRCs cannot be undone and empties the console's undo history: the
// user is asked first when there is history to lose, until a check box turns the question
// off for the rest of this run.
bool ImportCommands::mayEmptyHistory(model::Hardware console)
{
    const model::ActionHistory& history = workspace_.document(console).history;
    if (!asksBeforeEmptyingHistory_ || !(history.canUndo() || history.canRedo()))
        return true;
    bool dontAskAgain = false;
    const QMessageBox::StandardButton answer =
        prompter_.askWithCheckBox(texts::importCaption(), texts::databaseEmptiesHistory(), texts::dontAskAgainThisRun(),
                                  dontAskAgain, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer != QMessageBox::Ok)
        return false;
    asksBeforeEmptyingHistory_ = !dontAskAgain;
    return true;
}

// The counts are told after a database that could be read, with the word that the undo
// history is gone.
CommandOutcome ImportCommands::addDatabaseCrcs(model::Hardware console, const QString& file)
{
    const WaitCursor wait;
    bool read = true;
    try {
        workspace_.gameDatabase().load(toPath(file));
    } catch (const std::exception&) {
        showReadError(prompter_, file);
        read = false;
    }
    Document& target = workspace_.document(console);
    const std::size_t games = target.root->children().size();
    const int versions = workspace_.gameDatabase().addVersionsTo(target.root, console);
    if (versions > 0)
        target.history.clear();
    if (read)
        prompter_.message(QMessageBox::Information, texts::importCaption(),
                          texts::databaseCounts(versions, static_cast<int>(target.root->children().size() - games)));
    return versions > 0 ? CommandOutcome::Changed : CommandOutcome::Unchanged;
}

// The CRCs of the DAT files; nothing, after telling the user, when one cannot be read.
std::optional<model::DatCrcIndex> ImportCommands::readDatFiles(const QStringList& files)
{
    model::DatCrcIndex index;
    for (const QString& file : files) {
        try {
            index.add(model::readNoIntroDat(toPath(file)));
        } catch (const std::exception&) {
            showReadError(prompter_, file);
            return std::nullopt;
        }
    }
    return index;
}

CommandOutcome ImportCommands::importRetroArchCheats(model::Hardware console, const QStringList& sources,
                                                     const QStringList& dats)
{
    datFiles_[index(console)] = dats;
    const WaitCursor wait;
    const std::optional<model::DatCrcIndex> dat = readDatFiles(dats);
    if (!dat)
        return CommandOutcome::Unchanged;
    std::vector<fs::path> names;
    for (const QString& source : sources)
        names.push_back(toPath(source));
    // Files that cannot be read are left out and named in the details, as are the cheats
    // this console cannot take. The user chooses the ROM of titles no rule decides.
    QStringList notes;
    model::RetroArchImport import(console, *dat, "");
    import.holdUndecided();
    try {
        for (const fs::path& file : model::chtFilesIn(names)) {
            try {
                import.addFile(file);
            } catch (...) {
                notes << readErrorLine(toQString(file.filename().string()));
            }
        }
    } catch (const std::exception& error) {
        prompter_.showError(error);
        return CommandOutcome::Unchanged;
    }
    if (!import.undecided().empty()) {
        CRomChoiceDialog dialog(import.undecided());
        if (prompter_.runDialog(dialog) != QDialog::Accepted)
            return CommandOutcome::Unchanged;
        import.decide(dialog.choices());
    }
    for (const model::StrayLineOf& stray : import.strayLines())
        notes << toQString(model::strayLineWarning({fs::path(stray.file).filename().string(), stray.stray}));
    import.fitInto(*workspace_.document(console).root);
    // The details box is narrow: files go by their names.
    for (const model::SkippedCheat& cheat : import.skipped())
        notes << texts::skippedCheat(toQString(fs::path(cheat.file).filename().string()),
                                     toQString(model::importSkipText(cheat.reason)), toQString(cheat.name));
    const std::size_t cheats = model::countTree(*import.root()).cheats;
    return mergeInto(console, import.root(), texts::chosenFiles(sources), notes,
                     QStringLiteral("\n") + texts::chtImportCounts(cheats, import.skippedByReason()));
}
