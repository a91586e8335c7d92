/*
 * Turns a console key or a file name into a model::Hardware. When neither names a console, it
 * raises usage_error with a message on how to name one.
 */
#include "ConsoleOption.h"

#include "CommandLine.h"

namespace cli {

model::Hardware consoleFromKey(const std::string& key)
{
    if (const std::optional<model::Hardware> console = model::hardwareFromKey(key))
        return *console;
    std::string keys;
    // Joins the known keys with ", " for the message; keys a, b and c would give "a, b, c".
    for (const char* known : model::HardwareFileKeys)
        keys += keys.empty() ? known : std::string(", ") + known;
    throw usageError(model::N_("%1% というゲーム機はありません（%2% のいずれかです）"), key, keys);
}

model::Hardware consoleOf(const std::string& file, const std::optional<std::string>& consoleOption)
{
    // An explicit --console wins over the file name. An unknown key is a usage error rather than a
    // fall-back to the name.
    if (consoleOption)
        return consoleFromKey(*consoleOption);
    if (const std::optional<model::Hardware> console = model::hardwareFromFileName(file))
        return *console;
    throw usageError(model::N_("%1% の名前からゲーム機がわかりません。--console で指定してください"), file);
}

} // namespace cli
