/*
 * Prints errors and warnings about a file as compiler-style diagnostics. It also reads code files,
 * reporting problems instead of throwing. Reading can be told once to keep every tree it returns
 * alive until the process ends.
 */
#include "Diagnostics.h"

#include "CodeFileReader.h"
#include "Diagnostic.h"
#include "Translation.h"

#include <vector>

namespace cli {

void reportError(std::ostream& err, const std::string& file, const std::string& message)
{
    err << model::diagnosticText({file, 0, "error", message, {}}) << "\n";
}

void reportWarning(std::ostream& err, const std::string& file, const std::string& message)
{
    err << model::diagnosticText({file, 0, "warning", message, {}}) << "\n";
}

void reportCurrentException(std::ostream& err, const std::string& file)
{
    err << model::diagnosticText(model::currentExceptionDiagnostic(file)) << "\n";
}

namespace {

// The trees kept until the process ends; never destroyed (see keepTreesUntilExit).
std::vector<model::Node::Ptr>* keptTrees = nullptr;

} // namespace

void keepTreesUntilExit()
{
    // Allocated with new and never freed, so no destructor takes the held trees apart at exit. A
    // second call changes nothing.
    if (!keptTrees)
        keptTrees = new std::vector<model::Node::Ptr>;
}

model::Node::Ptr readCodeFileReporting(const std::string& file, std::ostream& err, model::FileStamp* stamp)
{
    try {
        model::Node::Ptr root = model::readCodeFile(file, stamp);
        // A null root without an exception means the document was read but is not a code file. It
        // is reported here and returned as null, like any other failure.
        if (!root)
            reportError(err, file, model::translated(model::NoDatabaseMessage));
        else if (keptTrees)
            keptTrees->push_back(root);
        return root;
    } catch (...) {
        reportCurrentException(err, file);
        return nullptr;
    }
}

} // namespace cli
