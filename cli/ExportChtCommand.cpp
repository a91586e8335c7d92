/*
 * Exports the code file named first as cheat files, which chtFilesOf derives from its tree, into
 * the folder named second. Before anything is written, every name that already exists there is
 * reported and the command stops, unless --force is given. Each file is then written through an
 * AtomicFileWriter and committed in turn. The first failure is reported against the path being
 * written at that moment, and no later file is written.
 */
#include "Command.h"
#include "Diagnostics.h"
#include "Wording.h"

#include "AtomicFileWriter.h"
#include "RetroArchExport.h"
#include "Translation.h"

#include <boost/filesystem/operations.hpp>

#include <ostream>

namespace fs = boost::filesystem;

namespace cli {

namespace {

const char* const ChtExistsMessage = model::N_("ファイルがすでにあります。上書きするには --force を付けてください。");

// Nothing is written when one of the files would replace one that is there, unasked.
bool refusesToReplace(const fs::path& folder, const std::vector<model::ChtFile>& files, Streams& io)
{
    // Every clashing name is reported, not just the first, so a single run lists them all.
    bool refused = false;
    for (const model::ChtFile& file : files) {
        boost::system::error_code error;
        // symlink_status counts a dangling link as an existing name. A status that cannot be read
        // counts as absent.
        if (fs::exists(fs::symlink_status(folder / file.name, error))) {
            reportError(io.err, (folder / file.name).string(), model::translated(ChtExistsMessage));
            refused = true;
        }
    }
    return refused;
}

} // namespace

int runExportCht(const CommandLine& line, Streams& io)
{
    requirePositional(line, 2, 2);
    const model::Node::Ptr root = readCodeFileReporting(line.positional()[0], io.err);
    if (!root)
        return Problems;
    const fs::path folder = line.positional()[1];
    const std::vector<model::ChtFile> files = model::chtFilesOf(*root);
    if (!line.flag("--force") && refusesToReplace(folder, files, io))
        return Problems;
    // current starts as the folder, so a failure in create_directories is reported against the
    // folder and not against a file.
    fs::path current = folder;
    try {
        fs::create_directories(folder);
        for (const model::ChtFile& file : files) {
            current = folder / file.name;
            model::AtomicFileWriter writer(current);
            writer.write(file.text);
            writer.commit();
        }
    } catch (...) {
        reportCurrentException(io.err, current.string());
        return Problems;
    }
    // Printed only after every file has been committed.
    io.out << say({model::N_("%1% を書き出しました"), "%1% written"}, countText(files.size(), nouns::File)) << "\n";
    return Success;
}

} // namespace cli
