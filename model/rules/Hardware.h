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
// The consoles' names in Japanese, translated where shown.
extern const char* const HardwareDisplayNames[HardwareCount];
extern const char16_t* const HardwareDisplayNamesW[HardwareCount];
inline constexpr int HardwareCommandIds[HardwareCount] = {32792, 32793, 32794, 32795, 32796, 32797, 32798};

// The console of a code file named like "codes-fc.xml" or "my-list-sfc.txt".
std::optional<Hardware> hardwareFromFileName(const boost::filesystem::path& path);
// Whether the name is that of a code file: ".xml" or ".txt", in any case.
bool isCodeFileName(const boost::filesystem::path& path);

// The console whose file key is `key`, compared without regard to ASCII case.
std::optional<Hardware> hardwareFromKey(const std::string& key);

} // namespace model
