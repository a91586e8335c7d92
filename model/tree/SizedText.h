#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

namespace model::sizedText {

// A long text of a node as it lies in memory: its size just before its bytes and a zero
// after them, so that the node needs to keep only where the bytes are. A size below 255
// takes one byte; a larger one four, followed by a byte of 255.
constexpr unsigned char LargeSizeMark = 0xFF;

inline std::size_t prefixBytes(std::size_t size)
{
    return size < LargeSizeMark ? 1 : 1 + sizeof(std::uint32_t);
}

// What a text of `size` bytes takes in all: its size, its bytes and the zero.
inline std::size_t storedBytes(std::size_t size)
{
    return prefixBytes(size) + size + 1;
}

// Lays `text` (less than 4 GiB) out from `at`, which has storedBytes(text.size()) bytes;
// returns where its bytes start.
inline char* write(char* at, std::string_view text)
{
    if (text.size() < LargeSizeMark) {
        *at++ = static_cast<char>(text.size());
    } else {
        const auto size = static_cast<std::uint32_t>(text.size());
        std::memcpy(at, &size, sizeof size);
        at += sizeof size;
        *at++ = static_cast<char>(LargeSizeMark);
    }
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    return at;
}

inline std::size_t sizeOf(const char* data)
{
    const auto mark = static_cast<unsigned char>(data[-1]);
    if (mark != LargeSizeMark)
        return mark;
    std::uint32_t size = 0;
    std::memcpy(&size, data - 1 - sizeof size, sizeof size);
    return size;
}

// Where the text whose bytes start at `data` was laid out.
inline const char* startOf(const char* data)
{
    return data - prefixBytes(sizeOf(data));
}

// A node keeps a long text's address in 7 bytes: enough for any user-space address of the
// 64-bit systems we build for, unless the allocator tags the top byte of its pointers (as
// a memory-tagging malloc may). Such memory is refused as if there were none.
constexpr std::size_t AddressBytes = 7;

inline void requireShortAddresses(const char* start, std::size_t bytes)
{
    const auto last = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(start + bytes - 1));
    if (last >> (8 * AddressBytes) != 0)
        throw std::bad_alloc();
}

} // namespace model::sizedText
