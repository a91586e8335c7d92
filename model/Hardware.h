#pragma once

#include <boost/filesystem/path.hpp>

#include <optional>

namespace model {

// Console index: FC, SFC, PCE, MD, GBA, GB, MK3.
using Hardware = int;
constexpr int HardwareCount = 7;

extern const char* const HardwareShortNames[HardwareCount];
extern const char* const HardwareFileKeys[HardwareCount];
extern const char* const HardwareCodeFileNames[HardwareCount];
extern const char16_t* const HardwareCodeFileNamesW[HardwareCount];
extern const char* const HardwareDisplayNames[HardwareCount];
extern const char16_t* const HardwareDisplayNamesW[HardwareCount];
extern const int HardwareCommandIds[HardwareCount];

// The console of a code file named like "codes-fc.xml" or "my-list-sfc.txt".
std::optional<Hardware> hardwareFromFileName(const boost::filesystem::path& path);

// The console whose file key is `key`, compared without regard to ASCII case.
std::optional<Hardware> hardwareFromKey(const std::string& key);

} // namespace model
