#include "ConsoleOption.h"

#include "CommandLine.h"

namespace cli {

model::Hardware consoleFromKey(const std::string& key)
{
    if (const std::optional<model::Hardware> console = model::hardwareFromKey(key))
        return *console;
    std::string keys;
    for (const char* known : model::HardwareFileKeys)
        keys += keys.empty() ? known : std::string(", ") + known;
    throw usage_error("unknown console " + key + " (one of " + keys + ")");
}

std::optional<model::Hardware> consoleOf(const std::string& file, const std::optional<std::string>& consoleOption)
{
    if (consoleOption)
        return consoleFromKey(*consoleOption);
    return model::hardwareFromFileName(file);
}

} // namespace cli
