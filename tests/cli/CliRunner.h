#pragma once

#include <string>
#include <vector>

// What one run of quillet-cli (in this process) printed and returned.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

CliResult runCli(const std::vector<std::string>& arguments, const std::string& input = "");
