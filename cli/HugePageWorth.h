#pragma once

#include <string>
#include <vector>

namespace cli {

// Whether a run is worth starting again on the huge-page heap (the restart costs about
// 3 ms): only for a command that builds whole trees of code files (merge, merge-folder,
// add-db, dups, lint, import-cht; check counts and format prints without one), and only
// when the files named hold at least HugePageWorthBytes. `arguments` follow the program name.
constexpr unsigned long long HugePageWorthBytes = 4ull << 20;
bool worthHugePages(const std::vector<std::string>& arguments);

} // namespace cli
