#pragma once

#include "ActionHistory.h"
#include "FileStamp.h"
#include "Node.h"

#include <memory>
#include <optional>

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
};

enum class OpenMode { NothingOpen = 0, FolderOpen = 1, FileOpen = 2 };
