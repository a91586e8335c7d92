/*
 * Keeps one bit per byte, set where a line feed stands. A line number is the count of set bits
 * before an offset, plus one.
 */
#include "LineFeedMap.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace model {

namespace {

constexpr std::size_t WordBits = 64;

} // namespace

LineFeedMap::LineFeedMap(const char* text, std::size_t size) : bits_((size + WordBits - 1) / WordBits)
{
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '\n', size - (at - text)))); ++at) {
        const auto offset = static_cast<std::size_t>(at - text);
        // Offset 130 sets bit 2 of word 2 (130 = 2 × 64 + 2).
        bits_[offset / WordBits] |= std::uint64_t(1) << (offset % WordBits);
    }
}

int LineFeedMap::lineAt(std::size_t offset) const
{
    const std::size_t words = std::min(offset / WordBits, bits_.size());
    std::size_t feeds = 0;
    for (std::size_t word = 0; word < words; ++word)
        feeds += std::bitset<WordBits>(bits_[word]).count();
    // Keeps only the bits below the offset: offset 130 counts bits 0 and 1 of word 2, not the feed
    // at 130 itself.
    if (words < bits_.size() && offset % WordBits != 0)
        feeds += std::bitset<WordBits>(bits_[words] & ((std::uint64_t(1) << (offset % WordBits)) - 1)).count();
    return static_cast<int>(feeds) + 1;
}

} // namespace model
