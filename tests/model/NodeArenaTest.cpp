// Nodes of a tree read from a file share the blocks of an arena.
#include "NodeArena.h"

#include <gtest/gtest.h>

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
