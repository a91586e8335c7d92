/*
 * Merges theirs into ours against base by walking all three trees in one fixed order. Versions are
 * matched by CRC through VersionIndex and cheats by title and author through CheatIndex. The
 * constructor runs the walk without a plan to list the conflicts. changes() runs the same walk
 * with a Plan, feeding each conflict the caller's choice by its position in that order. Plan
 * records Add, Remove and Edit actions against its own copies of the children lists, so each index
 * is right after the actions before it.
 */
#include "ThreeWayMerge.h"

#include <map>
#include <unordered_map>
#include <utility>

namespace model {

namespace {

// A version and the game it stands in.
struct Placed {
    Node::Ptr version;
    Node::Ptr game;
};

// Each CRC's first version in the tree, and the CRCs in tree order.
struct VersionIndex {
    // A CRC repeated later in the tree keeps its first placement; the later versions are never
    // matched.
    std::unordered_map<std::string, Placed> byCrc;
    std::vector<std::string> order;

    explicit VersionIndex(const Node& root)
    {
        // emplace reports false for a repeated CRC, so order lists each CRC once.
        for (const Node::Ptr& game : root.children())
            for (const Node::Ptr& version : game->children())
                if (byCrc.emplace(version->crc.str(), Placed{version, game}).second)
                    order.push_back(version->crc.str());
    }

    const Placed* find(const std::string& crc) const
    {
        const auto found = byCrc.find(crc);
        return found == byCrc.end() ? nullptr : &found->second;
    }
};

using CheatKey = std::pair<std::string, std::string>;

CheatKey keyOf(const Node& cheat)
{
    return {cheat.title.str(), cheat.hacker.str()};
}

// Each name and author's first cheat of a version (none for no version), in order.
struct CheatIndex {
    std::map<CheatKey, Node::Ptr> byKey;
    std::vector<CheatKey> order;

    // A null version gives an empty index, used where base has no such version.
    explicit CheatIndex(const Node* version)
    {
        if (!version)
            return;
        for (const Node::Ptr& cheat : version->children())
            if (byKey.emplace(keyOf(*cheat), cheat).second)
                order.push_back(keyOf(*cheat));
    }

    Node::Ptr find(const CheatKey& key) const
    {
        const auto found = byKey.find(key);
        return found == byKey.end() ? nullptr : found->second;
    }
};

// Only the title is compared, so differences in a version's other fields never produce an edit or
// a conflict.
bool sameVersionFields(const Node& a, const Node& b)
{
    return a.title == b.title;
}

// The changes to ours as actions, each planned against the children as the actions
// before it in the group leave them, so that the group replays them exactly.
class Plan {
public:
    explicit Plan(Node::Ptr root) : root_(std::move(root)), group_(std::make_unique<ActionGroup>()) {}

    // The new child's index is the end of the children as earlier actions of this plan left them.
    void add(const Node::Ptr& parent, const Node::Ptr& child)
    {
        std::vector<Node::Ptr>& children = shadow(parent);
        children.push_back(child);
        group_->add(std::make_unique<AddAction>(parent, static_cast<int>(children.size() - 1), child));
    }

    // The index is taken from the shadow list; a child no longer in it records no action.
    void remove(const Node::Ptr& parent, const Node::Ptr& child)
    {
        std::vector<Node::Ptr>& children = shadow(parent);
        for (std::size_t at = 0; at < children.size(); ++at) {
            if (children[at] == child) {
                children.erase(children.begin() + static_cast<std::ptrdiff_t>(at));
                group_->add(std::make_unique<RemoveAction>(parent, static_cast<int>(at)));
                return;
            }
        }
    }

    // Edits do not touch any shadow list, so they never shift the indices of later adds and
    // removes.
    void edit(const Node::Ptr& node, const Node& values)
    {
        group_->add(std::make_unique<EditAction>(node, values.shallowCopy()));
    }

    // Ours' first game of that title, or a new one at the end.
    Node::Ptr gameTitled(const std::string& title)
    {
        // Searching the shadow finds a game this plan already added, so versions sent to one new
        // title share one game.
        for (const Node::Ptr& game : shadow(root_))
            if (game->title == title)
                return game;
        Node::Ptr game = makeGame(title);
        add(root_, game);
        return game;
    }

    bool isEmpty(const Node::Ptr& parent) { return shadow(parent).empty(); }

    std::unique_ptr<ActionGroup> take() { return group_->actions.empty() ? nullptr : std::move(group_); }

private:
    // Copies a parent's children on first touch; the plan then changes only the copy, never the
    // node.
    std::vector<Node::Ptr>& shadow(const Node::Ptr& parent)
    {
        auto found = shadows_.find(parent.get());
        if (found == shadows_.end()) {
            const NodeChildren& children = parent->children();
            found = shadows_.emplace(parent.get(), std::vector<Node::Ptr>(children.begin(), children.end())).first;
        }
        return found->second;
    }

    Node::Ptr root_;
    std::unique_ptr<ActionGroup> group_;
    std::unordered_map<const Node*, std::vector<Node::Ptr>> shadows_;
};

} // namespace

// One pass over the three trees: it lists the conflicts, or, given the choices, plans
// the changes.
class ThreeWayMerge::Walk {
public:
    Walk(const ThreeWayMerge& merge, Plan* plan, std::vector<bool> takeTheirs)
        : merge_(merge), base_(*merge.base_), theirs_(*merge.theirs_), ours_(*merge.ours_), plan_(plan),
          takeTheirs_(std::move(takeTheirs))
    {
    }

    // Base's CRCs first, then those only theirs has, then games. Versions only ours has are left
    // alone. Both passes must see conflicts in this same order.
    void run()
    {
        for (const std::string& crc : base_.order)
            mergeBaseVersion(*base_.find(crc), theirs_.find(crc), ours_.find(crc));
        for (const std::string& crc : theirs_.order)
            if (!base_.find(crc))
                mergeAddedVersion(*theirs_.find(crc), ours_.find(crc));
        mergeGames();
    }

    std::vector<MergeConflict> conflicts;

private:
    void mergeBaseVersion(const Placed& base, const Placed* theirs, const Placed* ours)
    {
        // Both sides removed the version, so there is nothing to do.
        if (!theirs && !ours)
            return;
        if (!theirs) {
            // Theirs removed it: an unchanged ours is removed with no conflict; a changed ours
            // conflicts, and taking theirs removes it. Short-circuiting keeps the conflict count
            // equal in both passes.
            if ((*ours->version == *base.version
                 || conflict(MergeConflict::Kind::Version, ours->version->path(), ours->version, nullptr))
                && plan_)
                plan_->remove(ours->game, ours->version);
        } else if (!ours) {
            // Ours removed it: theirs unchanged keeps the removal; theirs changed conflicts, and
            // taking theirs adds a clone under a game of theirs' title.
            if (!(*theirs->version == *base.version)
                && conflict(MergeConflict::Kind::Version, theirs->version->path(), nullptr, theirs->version) && plan_)
                plan_->add(plan_->gameTitled(theirs->game->title), theirs->version->clone());
        } else {
            mergeVersion(&base, *theirs, *ours);
        }
    }

    void mergeAddedVersion(const Placed& theirs, const Placed* ours)
    {
        // Both sides added this CRC, so it merges with no base, where any difference conflicts.
        if (ours)
            mergeVersion(nullptr, theirs, *ours);
        else if (plan_)
            plan_->add(plan_->gameTitled(theirs.game->title), theirs.version->clone());
    }

    void mergeVersion(const Placed* base, const Placed& theirs, const Placed& ours)
    {
        mergePlace(base, theirs, ours);
        const Node* baseVersion = base ? base->version.get() : nullptr;
        // The title is edited only when theirs differs from both ours and base. Base "A", ours
        // "A", theirs "B" edits to "B" silently; base "A", ours "C", theirs "B" conflicts.
        if (!sameVersionFields(*theirs.version, *ours.version)
            && !(baseVersion && sameVersionFields(*theirs.version, *baseVersion))
            && ((baseVersion && sameVersionFields(*ours.version, *baseVersion))
                || conflict(MergeConflict::Kind::Version, ours.version->path(), ours.version, theirs.version))
            && plan_)
            plan_->edit(ours.version, *theirs.version);
        mergeCheats(baseVersion, *theirs.version, ours.version);
    }

    // A version that theirs put under another game goes there, unless ours moved it too.
    void mergePlace(const Placed* base, const Placed& theirs, const Placed& ours)
    {
        // Nothing moves when both sit under games of one title, or when theirs kept base's game.
        if (theirs.game->title == ours.game->title || (base && theirs.game->title == base->game->title))
            return;
        // With no base, a different game on each side counts as both having moved, so it
        // conflicts.
        const bool oursMoved = !base || ours.game->title != base->game->title;
        if ((!oursMoved || conflict(MergeConflict::Kind::Place, ours.version->path(), ours.game, theirs.game))
            && plan_) {
            // Ours' own version node is moved, not cloned, so its cheats go along.
            plan_->remove(ours.game, ours.version);
            plan_->add(plan_->gameTitled(theirs.game->title), ours.version);
        }
    }

    void mergeCheats(const Node* baseVersion, const Node& theirsVersion, const Node::Ptr& oursVersion)
    {
        const CheatIndex base(baseVersion);
        const CheatIndex theirs(&theirsVersion);
        const CheatIndex ours(oursVersion.get());
        // Base's keys first, then those only theirs has; cheats only ours has stay as they are.
        for (const CheatKey& key : base.order)
            mergeCheat(base.find(key), theirs.find(key), ours.find(key), oursVersion);
        for (const CheatKey& key : theirs.order)
            if (!base.find(key))
                mergeCheat(nullptr, theirs.find(key), ours.find(key), oursVersion);
    }

    void mergeCheat(const Node::Ptr& base, const Node::Ptr& theirs, const Node::Ptr& ours, const Node::Ptr& version)
    {
        // Two null pointers are not the same, so a missing side never equals base.
        const auto same = [](const Node::Ptr& a, const Node::Ptr& b) { return a && b && *a == *b; };
        if (!theirs && !ours)
            return;
        if (!theirs) {
            // Theirs removed the cheat: an unchanged ours goes silently; a changed ours conflicts.
            if ((same(ours, base) || conflict(MergeConflict::Kind::Cheat, ours->path(), ours, nullptr)) && plan_)
                plan_->remove(version, ours);
        } else if (!ours) {
            // Ours lacks the cheat: theirs unchanged means ours removed it, and a cheat new in
            // theirs is added silently. Only ours removing while theirs edited conflicts.
            if (!same(theirs, base) && (!base || conflict(MergeConflict::Kind::Cheat, theirs->path(), nullptr, theirs))
                && plan_)
                plan_->add(version, theirs->clone());
        } else if (!same(theirs, ours) && !same(theirs, base)
                   && (same(ours, base) || conflict(MergeConflict::Kind::Cheat, ours->path(), ours, theirs)) && plan_) {
            // Reached when theirs differs from both ours and base, and either ours kept base or
            // theirs was chosen.
            plan_->edit(ours, *theirs);
        }
    }

    // Games theirs removed go where ours has nothing left in them; games theirs added
    // without versions come too.
    void mergeGames()
    {
        // Games raise no conflicts, so the listing pass skips them.
        if (!plan_)
            return;
        for (const Node::Ptr& game : merge_.base_->children())
            if (!merge_.theirs_->findByTitle(game->title))
                if (const Node::Ptr mine = merge_.ours_->findByTitle(game->title); mine && plan_->isEmpty(mine))
                    plan_->remove(merge_.ours_, mine);
        for (const Node::Ptr& game : merge_.theirs_->children())
            if (!merge_.base_->findByTitle(game->title))
                plan_->gameTitled(game->title);
    }

    // Lists the conflict, or tells whether theirs was chosen for it.
    bool conflict(MergeConflict::Kind kind, std::string path, Node::Ptr ours, Node::Ptr theirs)
    {
        // Every call takes the next index in both passes, so takeTheirs[i] answers conflicts()[i];
        // a missing entry keeps ours.
        const std::size_t index = seen_++;
        if (!plan_)
            conflicts.push_back({kind, std::move(path), std::move(ours), std::move(theirs)});
        return index < takeTheirs_.size() && takeTheirs_[index];
    }

    const ThreeWayMerge& merge_;
    const VersionIndex base_;
    const VersionIndex theirs_;
    const VersionIndex ours_;
    Plan* plan_;
    const std::vector<bool> takeTheirs_;
    std::size_t seen_ = 0;
};

ThreeWayMerge::ThreeWayMerge(Node::Ptr base, Node::Ptr theirs, Node::Ptr ours)
    : base_(std::move(base)), theirs_(std::move(theirs)), ours_(std::move(ours))
{
    // No plan, so this pass only counts and lists conflicts.
    Walk walk(*this, nullptr, {});
    walk.run();
    conflicts_ = std::move(walk.conflicts);
}

std::unique_ptr<ActionGroup> ThreeWayMerge::changes(const std::vector<bool>& takeTheirs) const
{
    // Each call builds a fresh Plan, so calls are independent, and ours is not touched until the
    // returned group is executed.
    Plan plan(ours_);
    Walk walk(*this, &plan, takeTheirs);
    walk.run();
    return plan.take();
}

} // namespace model
