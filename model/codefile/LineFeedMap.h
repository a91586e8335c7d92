#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace model {

// Where a text's line feeds are, one bit a byte, so that the line of an error can be told
// after the text was changed by parsing in place. It takes an eighth of the text, however
// many lines there are.
class LineFeedMap {
public:
    LineFeedMap(const char* text, std::size_t size);

    // The 1-based line of the byte at `offset`.
    int lineAt(std::size_t offset) const;

private:
    std::vector<std::uint64_t> bits_;
};

} // namespace model
