// Importing RetroArch cheat files into the current console's document.
#include "MainFrame.h"

#include "Diagnostic.h"
#include "Exceptions.h"
#include "NoIntroDat.h"
#include "Prompter.h"
#include "QtText.h"
#include "ReadError.h"
#include "RetroArchImport.h"
#include "Texts.h"
#include "TreeWalk.h"
#include "WaitCursor.h"

namespace {

// The exception being handled as quillet-cli prints it.
QString readErrorLine(const QString& file)
{
    return toQString(model::diagnosticText(model::currentExceptionDiagnostic(toUtf8(file))));
}

} // namespace

// The CRCs of the DAT files; nothing, after telling the user, when one cannot be read.
std::optional<model::DatCrcIndex> CMainFrame::readDatFiles(const QStringList& files)
{
    model::DatCrcIndex index;
    for (const QString& file : files) {
        try {
            index.add(model::readNoIntroDat(toPath(file)));
        } catch (const std::exception&) {
            showReadError(*prompter_, file);
            return std::nullopt;
        }
    }
    return index;
}

void CMainFrame::importRetroArchCheats()
{
    const QString chtDialog = QStringLiteral("importCht");
    const QStringList sources = prompter_->chooseOpenFiles(
        {texts::chooseChtFiles(), texts::chtFilter(), remembered_.folder(chtDialog), {}, true});
    if (sources.isEmpty())
        return;
    remembered_.rememberChoice(chtDialog, sources.first());
    const QString datDialog = QStringLiteral("datFiles");
    QStringList& datFiles = datFiles_[static_cast<std::size_t>(current_)];
    const QStringList chosenDats = prompter_->chooseOpenFiles(
        {texts::chooseDatFiles(), texts::datFilter(), remembered_.folder(datDialog), datFiles, false});
    if (chosenDats.isEmpty())
        return;
    remembered_.rememberChoice(datDialog, chosenDats.first());
    datFiles = chosenDats;

    const WaitCursor wait;
    const std::optional<model::DatCrcIndex> dat = readDatFiles(chosenDats);
    if (!dat)
        return;
    std::vector<boost::filesystem::path> names;
    for (const QString& source : sources)
        names.push_back(toPath(source));
    // Files that cannot be read are left out and named in the details, as are the cheats
    // this console cannot take.
    QStringList notes;
    model::RetroArchImport import(current_, *dat, "");
    try {
        for (const boost::filesystem::path& file : model::chtFilesIn(names)) {
            try {
                import.addFile(file);
            } catch (...) {
                notes << readErrorLine(toQString(file.filename().string()));
            }
        }
    } catch (const std::exception& error) {
        prompter_->showError(error);
        return;
    }
    import.fitInto(*currentDocument().root);
    // The details box is narrow: files go by their names.
    for (const model::SkippedCheat& cheat : import.skipped())
        notes << texts::skippedCheat(toQString(boost::filesystem::path(cheat.file).filename().string()),
                                     toQString(model::importSkipText(cheat.reason)), toQString(cheat.name));
    const std::size_t cheats = model::countTree(*import.root()).cheats;
    mergeIntoCurrent(import.root(), texts::chosenFiles(sources), notes,
                     QStringLiteral("\n") + texts::chtImportCounts(cheats, import.skippedByReason()));
}
