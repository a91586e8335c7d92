#pragma once

#include "HugePageMemory.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace model {

// A growing run of bytes written without a check per piece: a writer makes room for the
// most it may add, then puts its pieces unchecked. Printing a large file appends a few
// bytes millions of times, and a string's capacity check on each append cost about a
// tenth of the time. New room is not filled with zeros. A buffer that grows past what
// malloc maps afresh (128 KiB) grows onto huge pages (see allocateOnHugePages): each 4 KiB
// page it would take otherwise costs a page fault.
class TextBuffer {
public:
    explicit TextBuffer(std::size_t capacity);

    // At least `bytes` more may be put after this.
    void makeRoom(std::size_t bytes)
    {
        if (static_cast<std::size_t>(limit_ - end_) < bytes)
            grow(bytes);
    }
    void put(char c) { *end_++ = c; }
    void put(std::string_view text)
    {
        if (!text.empty()) // an empty view may have no bytes at all to copy from
            std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }

    std::size_t size() const { return static_cast<std::size_t>(end_ - start_.get()); }
    std::string_view text() const { return {start_.get(), size()}; }
    void clear() { end_ = start_.get(); }

private:
    void grow(std::size_t bytes);

    std::unique_ptr<char[], MemoryRelease> start_;
    char* end_;
    char* limit_;
};

} // namespace model
