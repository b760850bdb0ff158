// Rule masks: each grey level is worked out once per position, then the rule is mapped through
// that table row by row. 8-bit masks, the stage's, are worked out sixteen pixels at a time
// with the same single-precision arithmetic instead (a table look-up per byte costs more than
// the frame copy it sits beside).
#include "graphics/RuleMask.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/Surface.h"

namespace {

#if defined(__SSE2__)
// Four levels (32-bit lanes) to clamp(floor((high - r) x step), 0, 255); truncation equals
// floor wherever the result is not clamped to 0 anyway.
inline __m128i Ramp4(__m128i r, __m128i high, __m128 step)
{
    return _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(high, r)), step));
}

// Sixteen levels all at or below `full` (the last level of 255) or all at or above `none` (the
// first level of 0) give a uniform mask; most of a sweep is such, away from its soft edge.
inline bool AllAtMost(__m128i r, __m128i limits) { return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(r, limits), r)) == 0xFFFF; }
inline bool AllAtLeast(__m128i r, __m128i limits) { return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(r, limits), r)) == 0xFFFF; }

// With vague > 0 every level follows the ramp: at or below the low edge (high - r) x step is
// at least 256 and saturates to 255, at or above the high edge it is 0 or less.
int RampRow(uint8_t* out, const uint8_t* in, int count, int high, float step, int full, int none)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(-1);
    const __m128i highs = _mm_set1_epi32(high);
    const __m128 steps = _mm_set1_ps(step);
    const __m128i fulls = _mm_set1_epi8(static_cast<char>(full)), nones = _mm_set1_epi8(static_cast<char>(none));
    const bool anyFull = full >= 0, anyNone = none <= 255;
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        if (anyFull && AllAtMost(r, fulls)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), ones);
            continue;
        }
        if (anyNone && AllAtLeast(r, nones)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), zero);
            continue;
        }
        const __m128i low8 = _mm_unpacklo_epi8(r, zero), high8 = _mm_unpackhi_epi8(r, zero);
        const __m128i a = Ramp4(_mm_unpacklo_epi16(low8, zero), highs, steps);
        const __m128i b = Ramp4(_mm_unpackhi_epi16(low8, zero), highs, steps);
        const __m128i c = Ramp4(_mm_unpacklo_epi16(high8, zero), highs, steps);
        const __m128i d = Ramp4(_mm_unpackhi_epi16(high8, zero), highs, steps);
        const __m128i m = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), m);
    }
    return x;
}

// A hard edge: 255 at or below `low` (0 to 254), 0 above.
int EdgeRow(uint8_t* out, const uint8_t* in, int count, int low)
{
    const __m128i lows = _mm_set1_epi8(static_cast<char>(low));
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_cmpeq_epi8(_mm_min_epu8(r, lows), r));
    }
    return x;
}
#endif

// The first pixels of a row done sixteen at a time; the caller maps the rest by table.
int FastRow(uint8_t* out, const uint8_t* in, int count, int position, int vague, int full, int none)
{
#if defined(__SSE2__)
    const int64_t low = int64_t(position) - vague, high = int64_t(position) + vague;
    if (vague > 0 && high > -(1 << 20) && high < (1 << 20))
        return RampRow(out, in, count, static_cast<int>(high), 256.0f / (2.0f * static_cast<float>(vague)), full, none);
    if (vague <= 0 && low >= 0 && low < 255) return EdgeRow(out, in, count, static_cast<int>(low));
#else
    (void)out, (void)in, (void)count, (void)position, (void)vague, (void)full, (void)none;
#endif
    return 0;
}

}

uint8_t RuleMaskValue(int r, int position, int vague)
{
    const int64_t low = int64_t(position) - vague, high = int64_t(position) + vague;
    if (r <= low) return 255;
    if (r >= high) return 0;
    // Only reached with vague > 0 (otherwise low >= high): the ramp between the two edges.
    const float step = 256.0f / (2.0f * static_cast<float>(vague));
    const float m = std::floor(static_cast<float>(high - r) * step);
    return static_cast<uint8_t>(m < 0.0f ? 0.0f : m > 255.0f ? 255.0f : m);
}

CRuleRows::CRuleRows(int position, int vague) : position(position), vague(vague)
{
    for (int r = 0; r < 256; r++) table[r] = RuleMaskValue(r, position, vague);
    // The mask falls from 255 to 0 as the level rises.
    while (full < 255 && table[full + 1] == 255) ++full;
    while (none > 0 && table[none - 1] == 0) --none;
}

void CRuleRows::Make(uint8_t* out, const uint8_t* in, int count) const
{
    for (int x = FastRow(out, in, count, position, vague, full, none); x < count; x++) out[x] = table[in[x]];
}

bool BuildRuleMask(ISurface& mask, ISurface& rule, int position, int vague)
{
    const ISurface::PIXEL_BITS bits = mask.GetPixelBits();
    if (rule.GetPixelBits() != ISurface::BITS_8 || (bits != ISurface::BITS_8 && bits != ISurface::BITS_32) ||
        rule.GetWidth() != mask.GetWidth() || rule.GetHeight() != mask.GetHeight())
        return true;
    const CRuleRows rows(position, vague);
    CSurfaceLock maskLock(mask);
    CSurfaceLock ruleLock(rule);
    const int width = mask.GetWidth();
    for (int y = 0; y < mask.GetHeight(); y++) {
        uint8_t* out = mask.GetLine(y);
        const uint8_t* in = rule.GetLine(y);
        if (!out || !in) return true;
        if (bits == ISurface::BITS_8) {
            rows.Make(out, in, width);
        } else {
            for (int x = 0; x < width; x++) out[x * 4 + 3] = rows.Value(in[x]);
        }
    }
    return false;
}
