/*
 * Merges an imported code tree into a target tree. It adds unknown versions, games and cheats, and
 * overwrites cheats of the same name and author whose code differs. Every change is journaled: an
 * appended subtree as its parent, an overwrite as the old values. rollback replays the journal
 * backwards to restore the target. The counters describe only the last merge, while the log and
 * journal build up until rollback.
 */
#include "Merger.h"

#include <boost/container_hash/hash.hpp>

#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace model {

namespace {

using CheatKey = std::pair<std::string_view, std::string_view>; // (name, author)

struct CheatKeyHash {
    std::size_t operator()(const CheatKey& key) const
    {
        // The name and author hashes are combined, so cheats that differ in either field land in
        // different buckets.
        std::size_t seed = std::hash<std::string_view>()(key.first);
        boost::hash_combine(seed, std::hash<std::string_view>()(key.second));
        return seed;
    }
};

CheatKey keyOf(const Node& cheat)
{
    // The views point into the node's own strings. They stay valid while the node lives, and the
    // maps keep each node alive through its Node::Ptr.
    return {cheat.title, cheat.hacker};
}

} // namespace

Merger::Merger(Node::Ptr target) : target(std::move(target)) {}

void Merger::merge(const Node::Ptr& imported)
{
    added_ = 0;
    updated_ = 0;
    alreadyThere_ = 0;

    // The first version of each CRC and the first game of each title in the target, in
    // child order, kept up to date as items are appended: what a scan would find.
    std::unordered_map<std::string_view, Node::Ptr> versionWithCrc;
    std::unordered_map<std::string_view, Node::Ptr> gameWithTitle;
    for (const Node::Ptr& game : target->children()) {
        gameWithTitle.emplace(game->title, game);
        for (const Node::Ptr& version : game->children())
            versionWithCrc.emplace(version->crc, version);
    }

    for (const Node::Ptr& importedGame : imported->children()) {
        // Looked up once per imported game: a title may be long.
        Node::Ptr* game = nullptr;
        for (const Node::Ptr& importedVersion : importedGame->children()) {
            if (const auto found = versionWithCrc.find(importedVersion->crc); found != versionWithCrc.end()) {
                // A known CRC is merged into the target's version of that CRC, whatever game holds
                // it.
                mergeVersion(found->second, importedVersion);
                continue;
            }
            Node::Ptr copy = importedVersion->clone();
            // operator[] leaves a null entry for an unknown title. Once the new game is stored in
            // it, later versions join that game.
            if (!game)
                game = &gameWithTitle[importedGame->title];
            if (*game) {
                append(*game, copy);
                log_.push_back({copy, MergeLogEntry::Added});
            } else {
                *game = makeGame(importedGame->title);
                (*game)->appendChild(copy);
                append(target, *game);
                log_.push_back({*game, MergeLogEntry::Added});
            }
            // A later imported version of the same CRC merges into this copy instead of being
            // added twice.
            versionWithCrc.emplace(copy->crc, copy);
            ++added_;
        }
    }
}

void Merger::mergeVersion(const Node::Ptr& targetVersion, const Node::Ptr& importedVersion)
{
    std::unordered_map<CheatKey, Node::Ptr, CheatKeyHash> cheatWithKey;
    for (const Node::Ptr& cheat : targetVersion->children())
        cheatWithKey.emplace(keyOf(*cheat), cheat);

    for (const Node::Ptr& importedCheat : importedVersion->children()) {
        const auto found = cheatWithKey.find(keyOf(*importedCheat));
        if (found == cheatWithKey.end()) {
            Node::Ptr copy = importedCheat->clone();
            append(targetVersion, copy);
            log_.push_back({copy, MergeLogEntry::Added});
            cheatWithKey.emplace(keyOf(*copy), copy);
            ++added_;
        } else if (*found->second != *importedCheat) {
            Node& existing = *found->second;
            // The old code, format and flags are saved before they change, so rollback can restore
            // them exactly.
            journal_.push_back({nullptr, found->second, existing.code, existing.format, existing.flags});
            existing.code = importedCheat->code;
            existing.format = importedCheat->format;
            existing.setFlag(Node::Modified, true);
            log_.push_back({found->second, MergeLogEntry::Updated});
            ++updated_;
        } else {
            ++alreadyThere_;
        }
    }
}

// Appends a new subtree, marked Modified throughout.
void Merger::append(const Node::Ptr& parent, const Node::Ptr& child)
{
    parent->appendChild(child);
    child->setFlag(Node::Modified, true);
    // Only the parent is recorded. Undo removes its last child, which is correct only when the
    // journal is replayed in reverse order.
    journal_.push_back({parent, nullptr, {}, 0, {}});
}

void Merger::rollback()
{
    // Going backwards, each appended child is the parent's last child at the moment it is removed.
    for (auto change = journal_.rbegin(); change != journal_.rend(); ++change) {
        if (change->parent) {
            change->parent->removeChild(change->parent->children().size() - 1);
        } else {
            change->cheat->code = change->code;
            change->cheat->format = change->format;
            change->cheat->flags = change->flags;
        }
    }
    // The journal is cleared so that a second rollback does nothing, and the log is cleared
    // because its entries would point at removed nodes. The counters are not reset.
    journal_.clear();
    log_.clear();
}

} // namespace model
