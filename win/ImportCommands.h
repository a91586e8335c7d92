#pragma once

#include "CommandOutcome.h"
#include "DatCrcIndex.h"
#include "Hardware.h"
#include "Node.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class FileDialogs;
class Prompter;
class Workspace;

// The four imports into the open documents: a code file, another cheats folder, the
// console's game database and RetroArch cheat files. Each asks and reports through the
// prompter (the counts, with the notes and the merge log as details) and answers whether
// the documents changed; the window applies the outcome. An import clears the undo
// history of what it changed: it cannot be undone.
class ImportCommands {
public:
    ImportCommands(Workspace& workspace, Prompter& prompter);

    // One of the import commands: its files are chosen in `dialogs`, then imported.
    CommandOutcome run(int command, model::Hardware console, FileDialogs& dialogs);

    CommandOutcome importCodeFile(model::Hardware console, const QString& file);
    // All seven files of the folder are read before anything is merged.
    CommandOutcome importCheatsFolder(const QString& chosen);
    CommandOutcome addDatabaseCrcs(model::Hardware console, const QString& file);
    // The DAT files give the games' CRCs; they are remembered for the console.
    CommandOutcome importRetroArchCheats(model::Hardware console, const QStringList& sources, const QStringList& dats);
    // The DAT files last chosen for the console in this session.
    const QStringList& datFiles(model::Hardware console) const { return datFiles_[index(console)]; }

private:
    static std::size_t index(model::Hardware console) { return static_cast<std::size_t>(console); }
    CommandOutcome chooseAndImportRetroArchCheats(model::Hardware console, FileDialogs& dialogs);
    bool mayEmptyHistory(model::Hardware console);
    std::optional<model::DatCrcIndex> readDatFiles(const QStringList& files);
    CommandOutcome mergeInto(model::Hardware console, const model::Node::Ptr& imported, const QString& source,
                             const QStringList& notes, const QString& moreCounts = QString());

    Workspace& workspace_;
    Prompter& prompter_;
    std::array<QStringList, model::HardwareCount> datFiles_;
    bool asksBeforeEmptyingHistory_ = true; // until the user says not to, for this run
};
