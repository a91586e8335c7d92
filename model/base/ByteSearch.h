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

// How many line feeds [at, end) holds; sixteen bytes a step where SSE2 is there. Readers
// count the lines up to each element they report with it.
inline long countLineFeeds(const char* at, const char* end)
{
    long count = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (end - at >= 16) {
        // Each byte of `counts` counts the line feeds at its place, for up to 255 steps; a
        // sum of absolute differences adds them up.
        __m128i counts = _mm_setzero_si128();
        for (int step = 0; step < 255 && end - at >= 16; ++step, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lineFeed));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; at != end; ++at)
        count += *at == '\n' ? 1 : 0;
    return count;
}

} // namespace model
