// The first byte picks the console, the rest is the code text. Validation never throws,
// and a valid result always has an empty message.
#include "CodeValidator.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto validator = model::makeValidator(data[0] % model::HardwareCount);
    const bool valid = validator->validate(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (valid != validator->message.empty() || validator->format < 0 || validator->format >= model::CodeFormatCount)
        std::abort();
    return 0;
}
