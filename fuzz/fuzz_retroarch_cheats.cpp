// Any bytes as a RetroArch cheat file: the reader returns cheats in order of their
// numbers or raises parse_error, nothing else.
#include "Exceptions.h"
#include "RetroArchCheats.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto cheats = model::parseRetroArchCheats({reinterpret_cast<const char*>(data), size});
        for (std::size_t i = 1; i < cheats.size(); ++i)
            if (cheats[i - 1].index >= cheats[i].index)
                std::abort();
    } catch (const model::parse_error& error) {
        if (error.line < 1)
            std::abort();
    }
    return 0;
}
