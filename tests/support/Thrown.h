#pragma once

#include <optional>

namespace testing_support {

// The exception of type E that `body` raised, or nothing when it returned normally.
// Exceptions of other types pass through.
template <typename E, typename Body> std::optional<E> thrown(Body&& body)
{
    try {
        body();
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace testing_support
