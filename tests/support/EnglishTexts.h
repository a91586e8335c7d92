#pragma once

namespace testing_support {

// The texts in English for as long as it lives (the build's catalogue), then in Japanese
// again, for tests of the English texts.
struct EnglishTexts {
    EnglishTexts();
    ~EnglishTexts();
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

    bool loaded = false;
};

} // namespace testing_support
