#include "Diagnostics.h"

#include "CodeFileReader.h"
#include "Exceptions.h"
#include "FileContent.h"

#include <exception>
#include <ios>
#include <vector>

namespace cli {

void reportError(std::ostream& err, const std::string& file, const std::string& message)
{
    err << file << ": error: " << message << "\n";
}

void reportCurrentException(std::ostream& err, const std::string& file)
{
    try {
        throw;
    } catch (const model::parse_error& error) {
        err << file << ":" << error.line << ": error: " << error.what() << "\n";
    } catch (const model::node_error& error) {
        err << file << ": error: " << error.what() << " [" << error.path << "]\n";
    } catch (const std::ios_base::failure&) {
        reportError(err, file, model::CannotReadMessage); // the library's own text is no message of ours
    } catch (const std::exception& error) {
        reportError(err, file, error.what());
    }
}

namespace {

// The trees kept until the process ends; never destroyed (see keepTreesUntilExit).
std::vector<model::Node::Ptr>* keptTrees = nullptr;

} // namespace

void keepTreesUntilExit()
{
    if (!keptTrees)
        keptTrees = new std::vector<model::Node::Ptr>;
}

model::Node::Ptr readCodeFileReporting(const std::string& file, std::ostream& err, model::FileStamp* stamp)
{
    try {
        model::Node::Ptr root = model::readCodeFile(file, stamp);
        if (!root)
            reportError(err, file, model::NoDatabaseMessage);
        else if (keptTrees)
            keptTrees->push_back(root);
        return root;
    } catch (...) {
        reportCurrentException(err, file);
        return nullptr;
    }
}

} // namespace cli
