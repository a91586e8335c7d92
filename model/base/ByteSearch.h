#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace model {

// The first byte in [at, end) that is one of `Bytes`, or `end`. Sixteen bytes a step where
// SSE2 is there (every x86-64), one at a time elsewhere; reading and writing code files
// spend most of their time finding where a run of plain text ends.
template <char... Bytes> const char* findAnyOf(const char* at, const char* end)
{
#if defined(__SSE2__)
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i found = _mm_setzero_si128();
        ((found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Bytes)))), ...);
        if (const int mask = _mm_movemask_epi8(found))
            return at + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (at != end && ((*at != Bytes) && ...))
        ++at;
    return at;
}

} // namespace model
