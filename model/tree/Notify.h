#pragma once

#include <functional>
#include <memory>

namespace model {

class Node;

enum class NotifyType { Added = 0, Removed = 1, Moved = 2, Changed = 3 };

// What changed: `node` is the parent for Added/Removed/Moved and the node itself for
// Changed. The reference is valid only during the call.
struct NotifyArg {
    const std::shared_ptr<Node>& node;
    int index = 0;
    int from = 0;
    int to = 0;
};

using NotifyFunc = std::function<void(NotifyType, const NotifyArg&)>;

} // namespace model
