#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace model {

class SharedBlock;

// Room for the long texts of many nodes in a few shared blocks, so that the texts of a
// large file do not each cost a heap block of their own (about 16 bytes apiece in
// bookkeeping and rounding). A block is freed when the arena and the last text stored in
// it are gone; texts may go on any thread. Texts that repeat across a file (names,
// authors) may share the bytes of an equal text stored shortly before.
class TextArena {
public:
    // A text stored in a block: where its bytes start (as sizedText lays it out), and the
    // block's size, MinBlockBytes << blockSizeClass; a block lies on a multiple of its size.
    struct Stored {
        const char* data;
        unsigned char blockSizeClass;
    };

    TextArena() = default;
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // Whether a text may share the bytes of an equal one stored shortly before.
    enum class Reuse { Never, Recent };

    // Copies `text` into a block, or with Reuse::Recent finds it there already, and counts
    // it as one more user of that block; nothing for a text too long to share a block.
    std::optional<Stored> store(std::string_view text, Reuse reuse = Reuse::Never);
    // Ends the use of its block by a text that store() gave.
    static void release(const char* data, unsigned char blockSizeClass) noexcept;

    static constexpr std::size_t MinBlockBytes = 4u << 10;
    // The largest block, one huge page.
    static constexpr std::size_t MaxBlockBytes = 2u << 20;

private:
    std::optional<Stored> storeCopy(std::string_view text);
    std::optional<Stored> storeOrReuse(std::string_view text);
    void startBlock(std::size_t bytes);

    SharedBlock* block_ = nullptr;
    std::size_t used_ = 0;
    // Of the block being filled, and of the next: blocks are MinBlockBytes << size class.
    unsigned char sizeClass_ = 0;
    unsigned char nextSizeClass_ = 0;
    // Texts stored with Reuse::Recent, one a slot by their hash, each keeping its block
    // in use; empty until the first.
    std::vector<Stored> recent_;
};

} // namespace model
