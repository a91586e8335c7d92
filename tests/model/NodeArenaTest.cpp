// Nodes of a tree read from a file share the blocks of an arena.
#include "NodeArena.h"

#include "Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using model::Node;
using model::NodeType;

// Enough nodes for several blocks, kept past the arena, weakly watched, and let go in
// pieces on other threads: each reads back as made, and a block goes with its last node.
TEST(NodeArenaTest, NodesOutliveTheArenaAndGoAnywhere)
{
    std::vector<Node::Ptr> nodes;
    {
        model::NodeArena arena;
        for (int i = 0; i < 50000; ++i) {
            nodes.push_back(arena.make(i % 2 ? NodeType::Cheat : NodeType::Version));
            nodes.back()->title = "node " + std::to_string(i);
            if (i % 2)
                nodes[static_cast<std::size_t>(i - 1)]->appendChild(nodes.back());
        }
    }
    const std::weak_ptr<Node> watched = nodes[7];
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        ASSERT_EQ(nodes[i]->title, "node " + std::to_string(i));
        ASSERT_EQ(nodes[i]->type, i % 2 ? NodeType::Cheat : NodeType::Version);
    }
    EXPECT_EQ(nodes[7]->parent().lock(), nodes[6]);

    std::vector<Node::Ptr> half(nodes.begin(), nodes.begin() + 25000);
    nodes.erase(nodes.begin(), nodes.begin() + 25000);
    std::thread([gone = std::move(half)] {}).join();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(nodes.front()->title, "node 25000");
    std::thread([gone = std::move(nodes)] {}).join();
}

// A reader hands a node its children at once, their list in the arena's room: they join
// it in order, the cheat limit holds as for appendChild, and the list then changes like
// any other and outlives the arena.
TEST(NodeArenaTest, AdoptedChildrenJoinAtOnceAndChangeLikeAnyOthers)
{
    std::vector<Node::Ptr> kept;
    Node::Ptr version;
    {
        model::NodeArena arena;
        version = arena.make(NodeType::Version);
        std::vector<Node::Ptr> cheats;
        for (int i = 0; i < model::MaxCheatsPerVersion; ++i) {
            cheats.push_back(arena.make(NodeType::Cheat));
            cheats.back()->title = std::to_string(i);
        }
        kept = cheats;
        version->adoptChildren(cheats, arena);
        EXPECT_TRUE(cheats.empty());

        std::vector<Node::Ptr> oneMore{arena.make(NodeType::Cheat)};
        EXPECT_THROW(version->adoptChildren(oneMore, arena), model::code_error);
        EXPECT_EQ(oneMore.size(), 1u);
        EXPECT_FALSE(oneMore.front()->parent().lock());

        Node::Ptr game = arena.make(NodeType::Game);
        game->appendChild(arena.make(NodeType::Version));
        std::vector<Node::Ptr> versions{arena.make(NodeType::Version), arena.make(NodeType::Version)};
        const Node::Ptr last = versions.back();
        game->adoptChildren(versions, arena);
        ASSERT_EQ(game->children().size(), 3u);
        EXPECT_EQ(game->children().back(), last);
        EXPECT_EQ(last->parent().lock(), game);

        // A list too long for the arena's room takes it from the heap.
        Node::Ptr large = arena.make(NodeType::Game);
        for (int i = 0; i < 70000; ++i)
            versions.push_back(arena.make(NodeType::Version));
        const Node::Ptr first = versions.front();
        large->adoptChildren(versions, arena);
        ASSERT_EQ(large->children().size(), 70000u);
        EXPECT_EQ(large->children().front(), first);
        EXPECT_EQ(large->children().back()->parent().lock(), large);
    }
    ASSERT_TRUE(std::equal(version->children().begin(), version->children().end(), kept.begin(), kept.end()));
    for (const Node::Ptr& cheat : kept)
        ASSERT_EQ(cheat->parent().lock(), version);

    // Down to 60 and up again past 64, where the list's room moves to the heap.
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(version->removeChild(0), kept.front());
        kept.erase(kept.begin());
    }
    for (int i = 0; i < 60; ++i) {
        kept.insert(kept.begin() + i, model::makeCheat("new " + std::to_string(i), ""));
        version->insertChild(static_cast<std::size_t>(i), kept[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(version->children().size(), 120u);
    EXPECT_TRUE(std::equal(version->children().begin(), version->children().end(), kept.begin(), kept.end()));
    kept.clear();
    std::thread([gone = std::move(version)] {}).join();
}
