#pragma once

#include "Hardware.h"

#include <optional>
#include <string>

namespace cli {

// The console named by a file key (fc … mk3, any case); usage_error listing the seven
// keys for anything else.
model::Hardware consoleFromKey(const std::string& key);

// The console of a file: `--console` when given, else recognised from the file name; a
// usage error when neither tells it.
model::Hardware consoleOf(const std::string& file, const std::optional<std::string>& consoleOption);

} // namespace cli
