#pragma once

#include "CodeFormat.h"
#include "NodeChildren.h"
#include "NodeText.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace model {

enum class NodeType : std::uint8_t { Root = 0, Game = 1, Version = 2, Cheat = 3 };

constexpr int MaxCheatsPerVersion = 120;
// How much of each part of a node's path a message shows: plenty for any real title,
// and short enough that messages stay in proportion to what they report.
constexpr std::size_t MessagePathPartBytes = 64;
extern const char* const CheatLimitMessage;

class Node;
class NodeArena;

// Nodes found in groups of one key: the members of each group one after another, in the
// order of the tree, and where each group ends.
struct DuplicateGroups {
    std::vector<Node*> nodes;
    std::vector<std::size_t> ends;
};

// A node's two marks in one byte, set and tested like a std::bitset<2>'s: a bit beyond
// them raises std::out_of_range.
class NodeFlags {
public:
    void set(std::size_t bit, bool on = true)
    {
        bits_ = static_cast<unsigned char>(on ? bits_ | mask(bit) : bits_ & ~mask(bit));
    }
    void reset(std::size_t bit) { set(bit, false); }
    bool test(std::size_t bit) const { return (bits_ & mask(bit)) != 0; }

private:
    static unsigned mask(std::size_t bit)
    {
        if (bit >= 2)
            throw std::out_of_range("NodeFlags: no such bit");
        return 1u << bit;
    }
    unsigned char bits_ = 0;
};

// One node of a code file's tree: the invisible root, a game, a version (ROM CRC) or a
// cheat. A node owns its children; its parent link is weak.
class Node : public std::enable_shared_from_this<Node> {
public:
    enum Flag : std::size_t { Modified = 0, Duplicate = 1 };
    using Ptr = std::shared_ptr<Node>;

    explicit Node(NodeType type);
    // A copy is a detached single node: fields and flags, no children, no parent.
    Node(const Node& other);
    Node& operator=(const Node&) = delete;
    ~Node();

    // Laid out in as few bytes as it takes, without a virtual table: a large file has
    // millions of nodes.
    const NodeType type;
    NodeFlags flags;
    CodeFormat format : 8; // one of Formats
    NodeText title;
    NodeText crc;
    NodeText hacker;
    NodeText code;

    Ptr shallowCopy() const;
    Ptr clone() const;

    const NodeChildren& children() const { return children_; }
    // The node whose child this is, by a weak reference; empty for the root and for a node
    // that is not attached.
    std::weak_ptr<Node> parent() const { return parent_ ? parent_->weak_from_this() : std::weak_ptr<Node>(); }

    void appendChild(const Ptr& child);
    void appendChild(Ptr&& child);
    void insertChild(std::size_t index, const Ptr& child);
    void insertChild(std::size_t index, Ptr&& child);
    Ptr removeChild(std::size_t index);
    // For a reader that builds a node's children whole: appends `children` and empties it.
    // To a node with none yet, in room from `arena` taken at once. Checks the cheat limit
    // first, as appendChild does.
    void adoptChildren(std::vector<Ptr>& children, NodeArena& arena);
    int indexOf(const Node* child) const;
    int indexOf(const Ptr& child) const { return indexOf(child.get()); }

    Ptr findByTitle(const std::string& text) const;
    Ptr findByCrc(const std::string& text) const;
    Ptr findCheat(const std::string& name, const std::string& hacker) const;
    Ptr findByDisplayText(const std::string& text) const;

    std::string displayText() const;
    // The display texts of a version and of a cheat, from their parts.
    static std::string versionText(std::string_view crc, std::string_view title);
    static std::string cheatText(std::string_view name, std::string_view hacker);
    // "/Game/CRC:1 (J)/Cheat [author]"; each part cut to `maxPartBytes` (with "…"), so that
    // messages about a node stay short whatever its texts hold.
    std::string path(std::size_t maxPartBytes = std::string::npos) const;
    std::string uniqueTitle(const std::string& text) const;

    void setFlag(std::size_t bit, bool on);
    bool testFlag(std::size_t bit) const;

    // Recomputes the Duplicate mark of every node below this one: set on those that share
    // their key with a sibling (games by title, versions by CRC, cheats by name and
    // author), cleared on the others. Returns how many there are beyond the first of each
    // key.
    int markDuplicates();
    // The same for the versions of all games of this root together, by CRC: afterwards a
    // version's mark says whether its CRC occurs more than once in the file.
    int markDuplicateCrcs();

    // What markDuplicates would mark, added to `found` group by group, and its count. It
    // only reads, so it may run on a worker beside a reader.
    int collectDuplicates(DuplicateGroups& found) const;
    // What markDuplicateCrcs would mark.
    int collectDuplicateCrcs(DuplicateGroups& found) const;

    bool operator==(const Node& other) const;
    bool operator!=(const Node& other) const { return !(*this == other); }

private:
    void checkCheatLimit() const;
    bool sameFields(const Node& other) const;

    NodeChildren children_;
    // Set when this node is attached, cleared when it is taken out or when the parent goes
    // first (an undo step may keep a node longer than its old parent). A plain address
    // takes half a weak reference's bytes and no atomic count for each child attached.
    Node* parent_ = nullptr;
};

// The name of a cheat that has none yet.
// untranslated: written into the code file, whoever saves it
inline const std::string NewCheatName = "新しいコード";

Node::Ptr makeGame(const std::string& title);
Node::Ptr makeVersion(const std::string& crc, const std::string& title);
Node::Ptr makeCheat(const std::string& name, const std::string& hacker);

// "Alpha (1)" -> "Alpha (2)", "Alpha" -> "Alpha (1)". A number that does not fit a
// 32-bit signed integer once incremented counts as not numbered.
std::string nextNumberedName(const std::string& text);

} // namespace model
