/*
 * Declares one CodeValidator subclass per console, each overriding only validateLines and created
 * by makeValidator from the console index, plus the AR12 checks the GBA rule applies to each line.
 */
#pragma once

#include "CodeValidator.h"

#include <cstdint>
#include <string_view>

namespace model {

class CodeValidatorFC : public CodeValidator {
public:
    bool validateLines(const std::vector<std::string_view>& lines) override;
};

class CodeValidatorSFC : public CodeValidator {
public:
    bool validateLines(const std::vector<std::string_view>& lines) override;
};

class CodeValidatorPce : public CodeValidator {
public:
    bool validateLines(const std::vector<std::string_view>& lines) override;
};

class CodeValidatorMD : public CodeValidator {
public:
    bool validateLines(const std::vector<std::string_view>& lines) override;
};

class CodeValidatorGba : public CodeValidator {
public:
    bool validateLines(const std::vector<std::string_view>& lines) override;
};

class CodeValidatorGB : public CodeValidator {
public:
    bool validateLines(const std::vector<std::string_view>& lines) override;
};

class CodeValidatorMk3 : public CodeValidator {
public:
    bool validateLines(const std::vector<std::string_view>& lines) override;
};

// AR12 codes of the GBA, "TAAAAAAA:VVVVVVVV": code type T, 28-bit address, 32-bit value.
bool isAr12Code(std::string_view line);
// Whether the address's region is 2 to 7 and its offset lies under that region's limit.
bool isAr12RamAddress(std::uint32_t address);
// Whether the address's region is 8 to E, with region E limited to offsets below 0x10000.
bool isAr12RomAddress(std::uint32_t address);

} // namespace model
