#pragma once

// What a command did to the documents, for the window to apply: show the tree afresh and
// mark the document modified when it changed.
enum class CommandOutcome { Unchanged, Changed };
