// The compact text of a node: inline up to 7 bytes, beyond that in a block of its own or of
// an arena, with its size before it in one byte, or in five from 255 bytes on.
#include "NodeText.h"
#include "SizedText.h"
#include "TextArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using model::NodeText;

TEST(NodeTextTest, HoldsAnyTextAcrossTheInlineLimit)
{
    for (const std::size_t size : {0u, 1u, 6u, 7u, 8u, 9u, 254u, 255u, 256u, 1000u, 70000u}) {
        std::string text(size, 'a');
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        NodeText node;
        node = text;
        EXPECT_EQ(node.size(), size);
        EXPECT_EQ(node.empty(), size == 0);
        EXPECT_EQ(node.str(), text);
        EXPECT_EQ(std::strlen(node.c_str()), size) << "zero-terminated at " << size;
        NodeText copy(node);
        NodeText moved(std::move(copy));
        EXPECT_EQ(moved, text);
        EXPECT_TRUE(copy.empty());
        NodeText assigned;
        assigned = moved;
        EXPECT_EQ(assigned.view(), text);
    }
    EXPECT_EQ(NodeText(std::string("with\0zero", 9)).size(), 9u);
}

TEST(NodeTextTest, TakesPartsOfItselfAndReplacesLongWithShort)
{
    NodeText text;
    text = std::string(40, 'x') + "tail";
    text = text.view().substr(40);
    EXPECT_EQ(text, "tail");
    text = std::string(30, 'y');
    const NodeText& same = text;
    text = same;
    EXPECT_EQ(text, std::string(30, 'y'));
    text = text.view().substr(5);
    EXPECT_EQ(text, std::string(25, 'y'));
    text = "";
    EXPECT_TRUE(text.empty());
}

TEST(NodeTextTest, ComparesAndHashesLikeAString)
{
    NodeText a;
    a = "Alpha";
    NodeText b;
    b = std::string(20, 'b');
    EXPECT_TRUE(a == "Alpha");
    EXPECT_TRUE(a == std::string("Alpha"));
    EXPECT_TRUE(std::string_view("Alpha") == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
    EXPECT_EQ("[" + a + "]", "[Alpha]");
    const std::string asString = b;
    EXPECT_EQ(asString, std::string(20, 'b'));
    std::unordered_set<NodeText> set;
    set.insert(a);
    EXPECT_EQ(set.count(a), 1u);
    EXPECT_EQ(std::hash<NodeText>()(a), std::hash<std::string_view>()("Alpha"));
}

// Texts read from a file share blocks of an arena: every size, across block boundaries,
// outliving the arena, copied, moved, replaced and let go on another thread.
TEST(NodeTextTest, TextsInAnArenaOutliveItAndGoAnywhere)
{
    std::vector<std::string> texts;
    for (const std::size_t size : {0u, 7u, 8u, 40u, 254u, 255u, 5000u, 300000u, 70000u, 17u, 600000u})
        texts.push_back(std::string(size, static_cast<char>('a' + texts.size())));
    for (int i = 0; i < 20000; ++i) // enough for blocks of every size
        texts.push_back("text number " + std::to_string(i) + " of the arena");
    std::vector<NodeText> stored;
    {
        model::TextArena arena;
        for (const std::string& text : texts)
            stored.emplace_back(text, arena);
        EXPECT_TRUE(NodeText(std::string_view(), arena).empty()); // a view of no bytes at all
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(stored[i], texts[i]) << "text " << i;
        ASSERT_EQ(std::strlen(stored[i].c_str()), texts[i].size()) << "zero-terminated: " << i;
    }
    const NodeText copy(stored[3]);
    NodeText moved(std::move(stored[4]));
    stored[5] = "short now";
    stored[6] = stored[6].view().substr(1);
    EXPECT_EQ(copy, texts[3]);
    EXPECT_EQ(moved, texts[4]);
    EXPECT_EQ(stored[5], "short now");
    EXPECT_EQ(stored[6], texts[6].substr(1));
    std::thread([gone = std::move(stored)] {}).join();
    EXPECT_EQ(copy, texts[3]);
    EXPECT_EQ(moved, texts[4]);
}

// A node keeps a long text's address in seven bytes: memory beyond them (as a tagging
// allocator gives) is refused rather than cut.
TEST(NodeTextTest, RefusesMemoryWhoseAddressDoesNotFitSevenBytes)
{
    const struct {
        std::uint64_t address;
        bool fits;
    } cases[] = {
        {0x00007fffffff0000u, true},
        {0x00fffffffffff000u, true},
        {0x0100000000000000u, false},
        {0x0f00000000001000u, false},
    };
    for (const auto& c : cases) {
        const auto* start = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(c.address));
        if (c.fits)
            EXPECT_NO_THROW(model::sizedText::requireShortAddresses(start, 16)) << std::hex << c.address;
        else
            EXPECT_THROW(model::sizedText::requireShortAddresses(start, 16), std::bad_alloc) << std::hex << c.address;
    }
}

// Names and authors repeat across a file: with Reuse::Recent an equal text stored shortly
// before lends its bytes, which stay as long as any text or the arena uses them.
TEST(NodeTextTest, RepeatedTextsShareTheirBytes)
{
    using Reuse = model::TextArena::Reuse;
    const std::string name = "Infinite lives";
    const std::string longName(65, 'n');
    std::vector<NodeText> kept;
    {
        model::TextArena arena;
        NodeText first(name, arena, Reuse::Recent);
        kept.emplace_back(name, arena, Reuse::Recent);
        EXPECT_EQ(kept.back().data(), first.data());
        EXPECT_NE(NodeText(name, arena).data(), first.data()) << "only where asked";
        EXPECT_NE(NodeText(longName, arena, Reuse::Recent).data(), NodeText(longName, arena, Reuse::Recent).data())
            << "longer texts are copied";
        first = "edited";
        for (int i = 0; i < 30000; ++i) // fills blocks and every slot with other texts
            kept.emplace_back("name number " + std::to_string(i), arena, Reuse::Recent);
        kept.emplace_back(name, arena, Reuse::Recent);
    }
    EXPECT_EQ(kept.front(), name);
    EXPECT_EQ(kept.back(), name);
    EXPECT_EQ(kept[1], "name number 0");
    std::thread([gone = std::move(kept)] {}).join();
}
