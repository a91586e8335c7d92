// How long one check of a full-size code (120 lines) takes.
#include "CodeValidator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

std::string code(const char* lineFormat, int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, lineFormat, i);
        text += line;
        text += "\n";
    }
    return text;
}

void validate(benchmark::State& state, model::Hardware console, const std::string& text)
{
    for (auto _ : state) {
        auto validator = model::makeValidator(console);
        benchmark::DoNotOptimize(validator->validate(text));
    }
}

void BM_ValidateGba120Lines(benchmark::State& state)
{
    validate(state, 4, code("0200%04X:000000FE", 120));
}

void BM_ValidateMd120Lines(benchmark::State& state)
{
    validate(state, 3, code("01%04X:6789", 120));
}

} // namespace

BENCHMARK(BM_ValidateGba120Lines);
BENCHMARK(BM_ValidateMd120Lines);
BENCHMARK_MAIN();
