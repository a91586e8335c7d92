#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace model {

// The header of a block of memory that an arena fills with many small things (nodes,
// texts) that go one by one, on any thread: it counts them, and the arena while it fills
// the block, and the last of them to go frees the block.
class SharedBlock {
public:
    // Where the things in a block may start, after its header.
    static constexpr std::size_t HeaderBytes = alignof(std::max_align_t);

    // A block of `bytes` (whole pages, less than 4 GiB), header included, on a multiple of
    // `alignment` (a power of two that divides `bytes`); the arena that asks for it is its
    // first user. On huge pages when asked and the block spans whole ones: the kernel is
    // told before the header touches the first page, which would otherwise be a small page
    // and keep the rest so.
    enum class Pages { Small, Huge };
    static SharedBlock& allocate(std::size_t bytes, std::size_t alignment, Pages pages = Pages::Small);

    char* start() noexcept { return reinterpret_cast<char*>(this); }
    void addUser() noexcept { users_.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept;

private:
    explicit SharedBlock(std::size_t bytes) : bytes_(static_cast<std::uint32_t>(bytes)) {}

    std::atomic<std::uint32_t> users_{1};
    const std::uint32_t bytes_;
};

} // namespace model
