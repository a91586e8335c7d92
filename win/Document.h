#pragma once

#include "ActionHistory.h"
#include "FileStamp.h"
#include "Node.h"

#include <memory>
#include <optional>
#include <string>

// One console's code file in memory and its undo history.
struct Document {
    model::Node::Ptr root = std::make_shared<model::Node>(model::NodeType::Root);
    model::ActionHistory history;
    // What the file on disk held when it was last read or written.
    std::optional<model::FileStamp> diskStamp;
    // The file on disk as it stood when the user chose to keep this document over a change
    // made there (or left the choice): the activation check does not ask again until the
    // file changes once more. A save asks anew.
    std::optional<model::FileStamp> keptOverDisk;
    // While the document has unsaved changes: the file's bytes as the tree was read from
    // them (when the file still held them at the first change), so that a change made on
    // disk meanwhile can be merged with the user's.
    std::shared_ptr<const std::string> baseBytes;
    // How many duplicates the reader marked in the tree it read, until the window reports
    // them: it need not search the tree again.
    std::optional<int> duplicatesMarkedByRead;
};

enum class OpenMode { NothingOpen = 0, FolderOpen = 1, FileOpen = 2 };
