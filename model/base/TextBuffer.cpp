#include "TextBuffer.h"

#include <algorithm>

namespace model {

TextBuffer::TextBuffer(std::size_t capacity)
    : start_(allocateOnHugePages(capacity)), end_(start_.get()), limit_(start_.get() + capacity)
{
}

namespace {

// malloc maps memory of this size on up afresh for each request, page by page.
constexpr std::size_t MappedByMallocFrom = 128u << 10;

} // namespace

// At least doubles, so that putting n bytes in small pieces copies them O(1) times each;
// past what malloc maps afresh anyway, straight to whole huge pages.
void TextBuffer::grow(std::size_t bytes)
{
    const std::size_t used = size();
    std::size_t capacity = std::max(2 * static_cast<std::size_t>(limit_ - start_.get()), used + bytes);
    if (capacity >= MappedByMallocFrom)
        capacity = wholeHugePages(capacity);
    std::unique_ptr<char[], MemoryRelease> larger = allocateOnHugePages(capacity);
    std::memcpy(larger.get(), start_.get(), used);
    start_ = std::move(larger);
    end_ = start_.get() + used;
    limit_ = start_.get() + capacity;
}

} // namespace model
