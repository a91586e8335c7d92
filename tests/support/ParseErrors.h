#pragma once

#include "Exceptions.h"
#include "Thrown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// A text a parser must refuse, with the message and line of its parse_error.
struct ParseErrorCase {
    std::string text;
    std::string message;
    int line;
};

// Expects `parse` to raise each case's parse_error, naming no file (the text came from
// no file).
template <typename Parse> void expectParseErrors(const std::vector<ParseErrorCase>& cases, Parse parse)
{
    for (const ParseErrorCase& c : cases) {
        if (const auto error = thrown<model::parse_error>([&] { parse(c.text); })) {
            EXPECT_EQ(error->what(), c.message) << c.text;
            EXPECT_EQ(error->line, c.line) << c.text;
            EXPECT_TRUE(error->file.empty()) << c.text;
        } else {
            ADD_FAILURE() << "accepted: " << c.text;
        }
    }
}

} // namespace testing_support
