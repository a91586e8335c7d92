/*
 * Turns the exception being handled into a message box by rethrowing it and catching each kind the
 * reader raises, most specific first.
 */
#include "ReadError.h"

#include "Exceptions.h"
#include "Prompter.h"
#include "QtText.h"
#include "Texts.h"

void showReadError(Prompter& prompter, const QString& file)
{
    try {
        // Rethrowing the current exception is how its type is found; when none is being handled,
        // throw; calls std::terminate.
        throw;
    } catch (const model::stream_error& error) {
        prompter.message(QMessageBox::Critical, QString(), texts::cannotOpen(toQString(error.file), error.reason));
    } catch (const model::node_error& error) {
        prompter.message(QMessageBox::Critical, texts::formatErrorCaption(),
                         texts::formatError(toQString(error.what()), toQString(error.path)));
    } catch (const model::parse_error& error) {
        // Only here does the file argument name the document; a stream error carries its own path.
        prompter.message(QMessageBox::Critical, QString(),
                         texts::parseError(toQString(error.what()), file, error.line));
    } catch (const model::code_error& error) {
        // A version with more than 120 cheats is reported like a format error.
        prompter.message(QMessageBox::Critical, texts::formatErrorCaption(), toQString(error.what()));
    } catch (const std::exception& error) {
        prompter.showError(error);
    }
}
