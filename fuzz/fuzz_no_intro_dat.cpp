// Any bytes as a No-Intro DAT file: the reader returns games that each have a CRC, or
// raises parse_error, nothing else.
#include "Exceptions.h"
#include "NoIntroDat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        for (const model::DatGame& game : model::parseNoIntroDat({reinterpret_cast<const char*>(data), size}))
            if (game.crc.empty())
                std::abort();
    } catch (const model::parse_error& error) {
        if (error.line < 1)
            std::abort();
    }
    return 0;
}
