/*
 * Builds the one-line diagnostic text and turns the exception being handled into a diagnostic,
 * picked by the exception's type.
 */
#include "Diagnostic.h"

#include "Exceptions.h"
#include "FileContent.h"

#include <exception>
#include <ios>

namespace model {

std::string diagnosticText(const Diagnostic& diagnostic)
{
    std::string text = diagnostic.file;
    if (diagnostic.line > 0)
        text += ":" + std::to_string(diagnostic.line);
    text += ": ";
    text += diagnostic.severity;
    text += ": " + diagnostic.message;
    if (!diagnostic.path.empty())
        text += " [" + diagnostic.path + "]";
    return text;
}

Diagnostic currentExceptionDiagnostic(const std::string& file)
{
    try {
        // Rethrows the exception in flight so that the handlers below can test its type, first
        // match winning. An exception not derived from std::exception passes out of this function.
        throw;
    } catch (const parse_error& error) {
        return {file, error.line, "error", error.what(), {}};
    } catch (const node_error& error) {
        return {file, 0, "error", error.what(), error.path};
    } catch (const std::ios_base::failure&) {
        return {file, 0, "error", translated(CannotReadMessage), {}};
    } catch (const std::exception& error) {
        return {file, 0, "error", error.what(), {}};
    }
}

} // namespace model
