#pragma once

#include "Node.h"

namespace bench {

// What to generate: games × versions × cheats; CRCs count up from crcBase, so two trees
// share CRCs exactly when their ranges overlap; every changeEvery-th cheat gets another code.
struct GeneratorOptions {
    long games = 5000;
    long versions = 4;
    long cheats = 30;
    long crcBase = 0x10000000;
    long changeEvery = 0;
};

// A large, deterministic tree: the same on every machine for the same options, with
// Japanese titles and characters that need escaping.
model::Node::Ptr generateCodes(const GeneratorOptions& options);

} // namespace bench
