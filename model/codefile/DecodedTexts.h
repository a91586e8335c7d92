#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace model {

// The texts a reader decodes while it reads one game, each staying where it is until
// clear(). Their strings are used again after clear(), so that decoding the texts of a
// large file costs no allocation once the first games have been read.
class DecodedTexts {
public:
    // An empty text to decode into.
    std::string& next()
    {
        if (used_ == texts_.size())
            texts_.emplace_back();
        std::string& text = texts_[used_++];
        text.clear();
        return text;
    }

    void clear() { used_ = 0; }

private:
    std::deque<std::string> texts_; // a deque does not move what it holds as it grows
    std::size_t used_ = 0;
};

} // namespace model
