/*
 * Builds and queries the tree of games, versions and cheats. Each node owns its children through
 * shared pointers and keeps a plain pointer to its parent, which the child-changing methods set
 * and clear. A version may hold at most MaxCheatsPerVersion cheats, checked before every add.
 * Duplicate detection takes each key from its node once, groups equal keys by hash, and sets the
 * Duplicate flag only after all groups are known; nextNumberedName and uniqueTitle build titles
 * that no sibling has.
 */
#include "Node.h"

#include "TreeWalk.h"

#include "Exceptions.h"
#include "Utf.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/container_hash/hash.hpp>
#include <boost/range/adaptor/reversed.hpp>

#include <charconv>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

namespace model {

// The text thrown with code_error, through translated, when a version would pass its cheat limit.
const char* const CheatLimitMessage = N_("コードの登録最大数を越えています。");

Node::Node(NodeType type) : type(type), format(Formats::Raw) {}

// Only the fields are copied: the copy has no parent and no children, and its
// enable_shared_from_this base starts fresh.
Node::Node(const Node& other)
    : std::enable_shared_from_this<Node>(), type(other.type), flags(other.flags), format(other.format),
      title(other.title), crc(other.crc), hacker(other.hacker), code(other.code)
{
}

Node::~Node()
{
    // Children can outlive their parent when undo actions or callers hold them, so their parent
    // pointer is cleared; the test skips children that already joined another parent.
    for (const Ptr& child : children_) {
        if (child->parent_ == this)
            child->parent_ = nullptr;
    }
}

Node::Ptr Node::shallowCopy() const
{
    return std::make_shared<Node>(*this);
}

Node::Ptr Node::clone() const
{
    Ptr copy = shallowCopy();
    // Children are cloned depth first through appendChild, so each copy gets its copy as parent
    // and the cheat limit holds.
    for (const Ptr& child : children_)
        copy->appendChild(child->clone());
    return copy;
}

void Node::checkCheatLimit() const
{
    // Checked before the child is added, so a version already holding MaxCheatsPerVersion children
    // refuses the next one and stays unchanged.
    if (type == NodeType::Version && children_.size() >= static_cast<std::size_t>(MaxCheatsPerVersion))
        throw code_error(translated(CheatLimitMessage));
}

void Node::appendChild(const Ptr& child)
{
    appendChild(Ptr(child));
}

void Node::appendChild(Ptr&& child)
{
    checkCheatLimit();
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void Node::insertChild(std::size_t index, const Ptr& child)
{
    insertChild(index, Ptr(child));
}

void Node::insertChild(std::size_t index, Ptr&& child)
{
    checkCheatLimit();
    child->parent_ = this;
    children_.insert(index, std::move(child));
}

void Node::adoptChildren(std::vector<Ptr>& children, NodeArena& arena)
{
    const std::size_t had = children_.size();
    // The whole batch is checked first, so a batch that would pass the limit adds nothing.
    if (type == NodeType::Version && had + children.size() > static_cast<std::size_t>(MaxCheatsPerVersion))
        throw code_error(translated(CheatLimitMessage));
    // With children already present, each is appended after them; an empty list takes the whole
    // batch at once into `arena` storage and then sets each parent.
    if (had > 0) {
        for (Ptr& child : children)
            appendChild(std::move(child));
    } else {
        children_.assign(children.data(), children.size(), arena);
        for (const Ptr& child : children_)
            child->parent_ = this;
    }
    // The caller's vector is left empty either way.
    children.clear();
}

Node::Ptr Node::removeChild(std::size_t index)
{
    Ptr child = children_.remove(index);
    // The taken child no longer names this node as parent, so it can be inserted elsewhere or kept
    // by an undo action.
    child->parent_ = nullptr;
    return child;
}

int Node::indexOf(const Node* child) const
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child)
            return static_cast<int>(i);
    }
    // Children are compared by address; -1 means `child` is not one of them.
    return -1;
}

namespace {

// Returns the first child, in order, that matches, or null.
template <typename Predicate> Node::Ptr findFirst(const NodeChildren& children, Predicate matches)
{
    for (const Node::Ptr& child : children) {
        if (matches(*child))
            return child;
    }
    return nullptr;
}

} // namespace

Node::Ptr Node::findByTitle(const std::string& text) const
{
    return findFirst(children_, [&](const Node& node) { return node.title == text; });
}

Node::Ptr Node::findByCrc(const std::string& text) const
{
    return findFirst(children_, [&](const Node& node) { return node.crc == text; });
}

Node::Ptr Node::findCheat(const std::string& name, const std::string& hacker) const
{
    return findFirst(children_, [&](const Node& node) { return node.hacker == hacker && node.title == name; });
}

Node::Ptr Node::findByDisplayText(const std::string& text) const
{
    return findFirst(children_, [&](const Node& node) { return node.displayText() == text; });
}

std::string Node::displayText() const
{
    // Worked example: a version with CRC "1A2B" and no title reads "CRC:1A2B", and with title "US"
    // "CRC:1A2B US"; a cheat reads "name [hacker]"; the root reads empty.
    switch (type) {
    case NodeType::Root: return {};
    case NodeType::Game: return title;
    case NodeType::Version: return versionText(crc, title);
    case NodeType::Cheat: return cheatText(title, hacker);
    }
    return {};
}

std::string Node::versionText(std::string_view crc, std::string_view title)
{
    const std::string text = "CRC:" + std::string(crc);
    return title.empty() ? text : text + " " + std::string(title);
}

std::string Node::cheatText(std::string_view name, std::string_view hacker)
{
    return std::string(name) + " [" + std::string(hacker) + "]";
}

std::string Node::path(std::size_t maxPartBytes) const
{
    // Parts are gathered from this node upward and joined root first; the root's empty text gives
    // a leading "/", as in "/Game/CRC:1A2B US/Cheat [me]".
    std::vector<std::string> parts{cutText(displayText(), maxPartBytes)};
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        parts.push_back(cutText(ancestor->displayText(), maxPartBytes));
    return boost::algorithm::join(boost::adaptors::reverse(parts), "/");
}

std::string Node::uniqueTitle(const std::string& text) const
{
    if (!findByTitle(text))
        return text;
    // Worked example: with "Shot" and "Shot (1)" taken, "Shot" first gives "Shot (1)", which is
    // taken, and then "Shot (2)".
    std::string candidate = nextNumberedName(text);
    while (findByTitle(candidate))
        candidate = nextNumberedName(candidate);
    return candidate;
}

void Node::setFlag(std::size_t bit, bool on)
{
    // Sets or clears the bit on this node and on every node below it.
    flags.set(bit, on);
    for (const Ptr& child : children_)
        child->setFlag(bit, on);
}

bool Node::testFlag(std::size_t bit) const
{
    // True when the bit is set on this node or on any node below.
    if (flags.test(bit))
        return true;
    for (const Ptr& child : children_) {
        if (child->testFlag(bit))
            return true;
    }
    return false;
}

namespace {

std::size_t hashOf(std::string_view key)
{
    return std::hash<std::string_view>()(key);
}
std::size_t hashOf(const std::pair<std::string_view, std::string_view>& key)
{
    // Both hashes are combined, so a cheat key hashes by name and author together.
    std::size_t seed = hashOf(key.first);
    boost::hash_combine(seed, hashOf(key.second));
    return seed;
}

// Adds the nodes of a group of k entries of one key to `found` when k > 1; k - 1.
template <typename Nodes, typename Iterator>
int collectGroup(const Nodes& nodes, Iterator first, Iterator last, DuplicateGroups& found)
{
    // A lone key is no duplicate; a group of k nodes is written to `nodes` in one piece and its
    // end added to `ends`, so that groups can be told apart, and k - 1 is returned.
    if (last - first < 2)
        return 0;
    for (Iterator entry = first; entry != last; ++entry)
        found.nodes.push_back(&*nodes[entry->position]);
    found.ends.push_back(found.nodes.size());
    return static_cast<int>(last - first - 1);
}

// Adds every member of a group of equal keys to `found`; a group of k equal keys counts
// k - 1.
template <typename Nodes, typename KeyOf> int collectEqualKeys(const Nodes& nodes, KeyOf keyOf, DuplicateGroups& found)
{
    // Each key is taken from its node once: the nodes and their texts lie all over a large
    // tree's memory, so each look costs cache misses.
    struct Entry {
        std::size_t hash;
        std::size_t position;
        // Keys are views into the nodes' texts, so those texts must stay unchanged while the
        // entries live; nodes[0] here is never evaluated, so an empty list is fine.
        decltype(keyOf(*nodes[0])) key;
        bool operator<(const Entry& other) const
        {
            // Ordering by position within one hash keeps each run in tree order, and the stable
            // sort by key keeps that order inside each group.
            return std::tie(hash, position) < std::tie(other.hash, other.position);
        }
    };
    std::vector<Entry> entries;
    entries.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto key = keyOf(*nodes[i]);
        entries.push_back({hashOf(key), i, key});
    }
    // Equal keys end up in one run of equal hashes. Keys are compared only inside a run,
    // and sorted only when a hash collision mixed different keys there, so that a
    // million equal keys cost a million comparisons rather than a sort by key.
    std::sort(entries.begin(), entries.end());
    int count = 0;
    for (auto run = entries.begin(); run != entries.end();) {
        const auto runEnd = std::find_if(run, entries.end(), [&](const Entry& e) { return e.hash != run->hash; });
        // Worked example: keys "A", "B", "A" sharing one hash are not all equal, so they are
        // sorted to "A", "A", "B": a group of two counting 1, and a lone "B" counting 0.
        if (!std::all_of(run, runEnd, [&](const Entry& e) { return e.key == run->key; }))
            std::stable_sort(run, runEnd, [](const Entry& a, const Entry& b) { return a.key < b.key; });
        for (auto group = run; group != runEnd;) {
            const auto groupEnd = std::find_if(group, runEnd, [&](const Entry& e) { return e.key != group->key; });
            count += collectGroup(nodes, group, groupEnd, found);
            group = groupEnd;
        }
        run = runEnd;
    }
    return count;
}

std::string_view titleOf(const Node& node)
{
    return node.title;
}
std::string_view crcOf(const Node& node)
{
    return node.crc;
}
std::pair<std::string_view, std::string_view> cheatKeyOf(const Node& node)
{
    return {node.title, node.hacker};
}

} // namespace

int Node::collectDuplicates(DuplicateGroups& found) const
{
    switch (type) {
    case NodeType::Root:
    case NodeType::Game: {
        // The root groups its games by title and a game groups its versions by CRC; then each
        // child counts the level below it.
        int count = collectEqualKeys(children_, type == NodeType::Root ? titleOf : crcOf, found);
        for (const Ptr& child : children_)
            count += child->collectDuplicates(found);
        return count;
    }
    // Cheats of a version are grouped by name and author together.
    case NodeType::Version: return collectEqualKeys(children_, cheatKeyOf, found);
    case NodeType::Cheat: return 0;
    }
    return 0;
}

int Node::collectDuplicateCrcs(DuplicateGroups& found) const
{
    // The versions of every game go into one list, so a CRC counts as a duplicate wherever in the
    // tree it repeats.
    std::vector<Node*> versions;
    for (const Ptr& game : children_) {
        for (const Ptr& version : game->children_)
            versions.push_back(version.get());
    }
    return collectEqualKeys(versions, crcOf, found);
}

int Node::markDuplicates()
{
    DuplicateGroups found;
    const int count = collectDuplicates(found);
    // Old marks are cleared before the new groups are marked, so a node that is no longer repeated
    // loses its mark.
    forEachNodeBelow(*this, [](Node& node) { node.flags.reset(Duplicate); });
    for (Node* node : found.nodes)
        node->flags.set(Duplicate);
    return count;
}

int Node::markDuplicateCrcs()
{
    DuplicateGroups found;
    const int count = collectDuplicateCrcs(found);
    // Only versions lose their marks here; a CRC repeated within one game also repeats in this
    // list, so those versions are marked again, and game and cheat marks stay.
    for (const Ptr& game : children_)
        for (const Ptr& version : game->children_)
            version->flags.reset(Duplicate);
    for (Node* node : found.nodes)
        node->flags.set(Duplicate);
    return count;
}

bool Node::sameFields(const Node& other) const
{
    // Flags and parents are not compared, so a duplicate mark makes no difference.
    return type == other.type && title == other.title && crc == other.crc && hacker == other.hacker
           && code == other.code && format == other.format;
}

bool Node::operator==(const Node& other) const
{
    // Compares the fields, then every child in order, deeply.
    if (!sameFields(other) || children_.size() != other.children_.size())
        return false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (*children_[i] != *other.children_[i])
            return false;
    }
    return true;
}

Node::Ptr makeGame(const std::string& title)
{
    // New nodes start with format Raw from the constructor and no parent.
    auto game = std::make_shared<Node>(NodeType::Game);
    game->title = title;
    return game;
}

Node::Ptr makeVersion(const std::string& crc, const std::string& title)
{
    auto version = std::make_shared<Node>(NodeType::Version);
    version->crc = crc;
    version->title = title;
    return version;
}

Node::Ptr makeCheat(const std::string& name, const std::string& hacker)
{
    auto cheat = std::make_shared<Node>(NodeType::Cheat);
    cheat->title = name;
    cheat->hacker = hacker;
    return cheat;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string nextNumberedName(const std::string& text)
{
    // The last "(digits)" at the very end of the text is the number; like a regular
    // expression's ".", the text before it may hold no line break.
    if (text.size() >= 3 && text.back() == ')' && text.find_first_of("\r\n") == std::string::npos) {
        // Worked example: "Shot (9)" gives "Shot (10)", "Shot (007)" gives "Shot (8)", and "Shot
        // ()" gives "Shot () (1)".
        std::size_t digitsEnd = text.size() - 1;
        std::size_t digitsBegin = digitsEnd;
        while (digitsBegin > 0 && isDigit(text[digitsBegin - 1]))
            --digitsBegin;
        if (digitsBegin < digitsEnd && digitsBegin > 0 && text[digitsBegin - 1] == '(') {
            std::int32_t number = 0;
            const auto [end, error] = std::from_chars(text.data() + digitsBegin, text.data() + digitsEnd, number);
            // A number too large for 32 bits fails to parse, and INT32_MAX itself is excluded so
            // that adding one cannot overflow; both fall back to appending " (1)".
            if (error == std::errc() && number < INT32_MAX)
                return text.substr(0, digitsBegin) + std::to_string(number + 1) + ")";
        }
    }
    return text + " (1)";
}

} // namespace model
