// BlendMasked: a source drawn through an 8-bit mask in one pass, without first making a copy
// of the source with the mask in its alpha. Rule transitions draw the whole screen this way
// every frame. With w the effective alpha (256 for 255), each colour byte becomes
// (d x (256 - w) + s x w) >> 8, which equals d + (((s - d) x w) >> 8) of the blend family and
// stays within 16 unsigned bits, so four pixels go through one SSE2 register pair at a time.
// Memory is the limit: four pixels the mask leaves alone are not touched, four it shows whole
// are copied without reading the destination. A rule transition's mask is made a row at a time
// into a buffer that stays in the cache (BlendRule), and over a plain picture the copy of that
// picture and the masked blend become one pass (BlendRuleOver).
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/Blend.h"
#include "graphics/RuleMask.h"
#include "graphics/Surface.h"

namespace {

inline int Weight(int alpha) { return alpha == 255 ? 256 : alpha; }

inline void MixPixel(uint8_t* d, const uint8_t* s, int w)
{
    for (int c = 0; c < 3; c++) d[c] = static_cast<uint8_t>((d[c] * (256 - w) + s[c] * w) >> 8);
}

#if defined(__SSE2__)
// The weights of four pixels from their 16-bit alphas (255 counting as 256), each in both
// 16-bit halves of its pixel's 32-bit lane: the low half weighs blue and red, the high half
// green and the fourth byte.
inline __m128i Weights(__m128i alphas) { return _mm_sub_epi16(alphas, _mm_cmpeq_epi16(alphas, _mm_set1_epi16(255))); }
inline __m128i PairWeights(__m128i alphas)
{
    const __m128i w = Weights(alphas);
    return _mm_unpacklo_epi16(w, w);
}

// Four destination pixels mixed with four source pixels by PairWeights: colours as MixPixel,
// the destination's fourth byte kept. Even and odd bytes are worked in 16-bit lanes of their
// own (masked and shifted in place), which costs fewer shuffles than unpacking the pixels.
inline __m128i MixFour(__m128i dv, __m128i sv, __m128i w)
{
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i keepAlpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(256), w);
    const __m128i even = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(dv, lowBytes), rest),
        _mm_mullo_epi16(_mm_and_si128(sv, lowBytes), w)), 8);
    const __m128i odd = _mm_andnot_si128(lowBytes, _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(dv, 8), rest),
        _mm_mullo_epi16(_mm_srli_epi16(sv, 8), w)));
    const __m128i mixed = _mm_or_si128(even, odd);
    return _mm_or_si128(_mm_andnot_si128(keepAlpha, mixed), _mm_and_si128(keepAlpha, dv));
}
#endif

// An opaque source: the mask byte is the alpha.
void RowOpaque(uint8_t* d, const uint8_t* s, const uint8_t* m, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        if (i % 16 == 0 && i + 16 <= count) {
            // Sixteen pixels alike, as most of a sweep is: left alone, or copied as they are.
            const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, zero)) == 0xFFFF) {
                i += 12;
                continue;
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, _mm_set1_epi8(-1))) == 0xFFFF) {
                for (int k = 0; k < 64; k += 16)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4 + k),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4 + k)));
                i += 12;
                continue;
            }
        }
        int bytes;
        __builtin_memcpy(&bytes, m + i, 4);
        if (bytes == 0) continue;   // nothing of the source shows in these four pixels
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        if (bytes == -1) {
            // All four show the source whole (a sweep leaves most pixels at 0 or 255): copied
            // as they are, without reading the destination.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
        const __m128i w = PairWeights(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), MixFour(dv, sv, w));
    }
#endif
    for (; i < count; i++) MixPixel(d + i * 4, s + i * 4, Weight(m[i]));
}

// What copying the row `u` into `d` and then RowOpaque give, in one pass: sixteen pixels the
// mask leaves alone are copied from `u`, sixteen it shows whole from `s`, and only the others
// read both. Blocks and groups are those RowOpaque makes from the row's start; a group of four
// mask bytes of 0 mixes to `u`'s four pixels exactly, and four of 255 take `s`'s as they are.
void RowOpaqueOver(uint8_t* d, const uint8_t* u, const uint8_t* s, const uint8_t* m, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi8(-1);
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
        const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, _mm_setzero_si128()));
        const int fulls = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, ones));
        const uint8_t* whole = zeros == 0xFFFF ? u : fulls == 0xFFFF ? s : nullptr;
        if (whole) {
            for (int k = 0; k < 64; k += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4 + k),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(whole + i * 4 + k)));
            continue;
        }
        // Each lane: all four bytes of that group are 255.
        __m128i shown = _mm_cmpeq_epi32(_mm_cmpeq_epi8(bytes16, ones), ones);
        const __m128i low8 = Weights(_mm_unpacklo_epi8(bytes16, _mm_setzero_si128()));
        const __m128i high8 = Weights(_mm_unpackhi_epi8(bytes16, _mm_setzero_si128()));
        const __m128i weights[4] = {_mm_unpacklo_epi16(low8, low8), _mm_unpackhi_epi16(low8, low8),
            _mm_unpacklo_epi16(high8, high8), _mm_unpackhi_epi16(high8, high8)};
        for (int k = 0; k < 4; k++) {
            const int at = i + k * 4;
            const __m128i uv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + at * 4));
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at * 4));
            const __m128i take = _mm_shuffle_epi32(shown, 0);
            const __m128i mixed = MixFour(uv, sv, weights[k]);
            const __m128i out = _mm_or_si128(_mm_and_si128(take, sv), _mm_andnot_si128(take, mixed));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at * 4), out);
            shown = _mm_srli_si128(shown, 4);
        }
    }
#endif
    if (i >= count) return;
    std::memcpy(d + i * 4, u + i * 4, static_cast<size_t>(count - i) * 4);
    RowOpaque(d + i * 4, s + i * 4, m + i, count - i);
}

// A source with alpha: the mask scales it.
void RowAlpha(uint8_t* d, const uint8_t* s, const uint8_t* m, int count)
{
    for (int i = 0; i < count; i++, d += 4, s += 4) MixPixel(d, s, Weight(s[3] * (m[i] + 1) >> 8));
}

bool CutToSurfaces(CBlitRect& r, const ISurface& destination, const ISurface& source)
{
    const int64_t shiftX = std::max<int64_t>({0, -int64_t(r.sourceX), -int64_t(r.destX)});
    const int64_t shiftY = std::max<int64_t>({0, -int64_t(r.sourceY), -int64_t(r.destY)});
    const int64_t sx = r.sourceX + shiftX, sy = r.sourceY + shiftY, dx = r.destX + shiftX, dy = r.destY + shiftY;
    const int64_t w = std::min({r.width - shiftX, source.GetWidth() - sx, destination.GetWidth() - dx});
    const int64_t h = std::min({r.height - shiftY, source.GetHeight() - sy, destination.GetHeight() - dy});
    if (w <= 0 || h <= 0) return true;
    r = CBlitRect{int32_t(sx), int32_t(sy), int32_t(dx), int32_t(dy), int32_t(w), int32_t(h)};
    return false;
}

// Whether the rectangle's size at (x, y) lies inside the surface.
bool Inside(int64_t x, int64_t y, const CBlitRect& rect, const ISurface& surface)
{
    return x >= 0 && y >= 0 && x + rect.width <= surface.GetWidth() && y + rect.height <= surface.GetHeight();
}

// The masked blends' common part: checks the formats and sizes (true: refused), cuts the
// rectangle to both surfaces (nothing left: done) and locks the surfaces for `rows`, which
// draws the cut rectangle's rows (its second argument: the source is opaque).
template <class TRows>
bool BlendThrough(ISurface& destination, ISurface& source, ISurface& mask, const CBlitRect& rect, TRows rows)
{
    const ISurface::PIXEL_BITS bits = source.GetPixelBits();
    if (destination.GetPixelBits() != ISurface::BITS_24 || (bits != ISurface::BITS_24 && bits != ISurface::BITS_32) ||
        mask.GetPixelBits() != ISurface::BITS_8 || mask.GetWidth() != source.GetWidth() ||
        mask.GetHeight() != source.GetHeight())
        return true;
    CBlitRect r = rect;
    if (CutToSurfaces(r, destination, source)) return false;
    CSurfaceLock destinationLock(destination);
    CSurfaceLock sourceLock(source);
    CSurfaceLock maskLock(mask);
    if (!destination.GetLine(0) || !source.GetLine(0) || !mask.GetLine(0)) return true;
    return rows(r, bits == ISurface::BITS_24);
}

// BlendRuleOver's common part: checks that every pixel of `rect` lies inside the three surfaces
// (true: refused) and calls `rows` with the rectangle and the locked `under` line for a row.
template <class TRows>
bool ThroughOver(ISurface& destination, ISurface& under, int underX, int underY, ISurface& source, ISurface& rule,
                 const CBlitRect& rect, TRows rows)
{
    const int64_t ux = int64_t(rect.destX) + underX, uy = int64_t(rect.destY) + underY;
    if (source.GetPixelBits() != ISurface::BITS_24 || under.GetPixelBits() != ISurface::BITS_24 || rect.width <= 0 ||
        rect.height <= 0 || !Inside(rect.sourceX, rect.sourceY, rect, source) ||
        !Inside(rect.destX, rect.destY, rect, destination) || !Inside(ux, uy, rect, under))
        return true;
    return BlendThrough(destination, source, rule, rect, [&](const CBlitRect& r, bool) {
        CSurfaceLock underLock(under);
        if (!under.GetLine(0)) return true;
        rows(r, [&](int y) { return under.GetLine(static_cast<int>(uy) + y) + ux * 4; });
        return false;
    });
}

// The lowest and highest rule levels whose mask bytes differ at the two positions (lo > hi
// when none do). Every level between them is drawn again: a level whose byte stays the same
// comes out as it was.
void ChangedLevels(const CRuleRows& before, const CRuleRows& after, int& lo, int& hi)
{
    lo = 256;
    hi = -1;
    for (int level = 0; level < 256; ++level) {
        if (before.Value(level) == after.Value(level)) continue;
        lo = std::min(lo, level);
        hi = level;
    }
}

// Whether any of the `count` rule levels lies in lo..hi.
bool AnyInRange(const uint8_t* levels, int count, int lo, int hi)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi8(static_cast<char>(lo)), high = _mm_set1_epi8(static_cast<char>(hi));
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(_mm_max_epu8(v, low), high), v))) return true;
    }
#endif
    for (; i < count; ++i)
        if (levels[i] >= lo && levels[i] <= hi) return true;
    return false;
}

}

bool BlendMasked(ISurface& destination, ISurface& source, ISurface& mask, const CBlitRect& rect)
{
    return BlendThrough(destination, source, mask, rect, [&](const CBlitRect& r, bool opaque) {
        for (int y = 0; y < r.height; y++) {
            uint8_t* d = destination.GetLine(r.destY + y) + r.destX * 4;
            const uint8_t* s = source.GetLine(r.sourceY + y) + r.sourceX * 4;
            const uint8_t* m = mask.GetLine(r.sourceY + y) + r.sourceX;
            if (opaque) RowOpaque(d, s, m, r.width);
            else RowAlpha(d, s, m, r.width);
        }
        return false;
    });
}

bool BlendRule(ISurface& destination, ISurface& source, ISurface& rule, int position, int vague, const CBlitRect& rect)
{
    return BlendThrough(destination, source, rule, rect, [&](const CBlitRect& r, bool opaque) {
        const CRuleRows rows(position, vague);
        std::vector<uint8_t> m(static_cast<size_t>(r.width));
        for (int y = 0; y < r.height; y++) {
            uint8_t* d = destination.GetLine(r.destY + y) + r.destX * 4;
            const uint8_t* s = source.GetLine(r.sourceY + y) + r.sourceX * 4;
            rows.Make(m.data(), rule.GetLine(r.sourceY + y) + r.sourceX, r.width);
            if (opaque) RowOpaque(d, s, m.data(), r.width);
            else RowAlpha(d, s, m.data(), r.width);
        }
        return false;
    });
}

bool BlendRuleOver(ISurface& destination, ISurface& under, int underX, int underY, ISurface& source, ISurface& rule,
                   int position, int vague, const CBlitRect& rect)
{
    // Every pixel of the rectangle takes its value here, so none may be cut away.
    return ThroughOver(destination, under, underX, underY, source, rule, rect, [&](const CBlitRect& r, auto underLine) {
        const CRuleRows rows(position, vague);
        std::vector<uint8_t> m(static_cast<size_t>(r.width));
        for (int y = 0; y < r.height; y++) {
            uint8_t* d = destination.GetLine(r.destY + y) + r.destX * 4;
            const uint8_t* s = source.GetLine(r.sourceY + y) + r.sourceX * 4;
            rows.Make(m.data(), rule.GetLine(r.sourceY + y) + r.sourceX, r.width);
            RowOpaqueOver(d, underLine(y), s, m.data(), r.width);
        }
    });
}

bool BlendRuleStep(ISurface& destination, ISurface& under, int underX, int underY, ISurface& source, ISurface& rule,
                   int from, int to, int vague, const CBlitRect& rect, std::vector<CBlitRect>& changed,
                   const CBlitRect& redraw)
{
    changed.clear();
    const CRuleRows before(from, vague), after(to, vague);
    int lo = 0, hi = 0;
    ChangedLevels(before, after, lo, hi);
    return ThroughOver(destination, under, underX, underY, source, rule, rect, [&](const CBlitRect& r, auto underLine) {
        const bool anyRedraw = redraw.width > 0 && redraw.height > 0;
        if (lo > hi && !anyRedraw) return;
        // The redrawn part in columns of the rectangle, and whether row y crosses it.
        const int redrawLeft = redraw.destX - r.destX, redrawRight = redrawLeft + redraw.width;
        const auto redrawRow = [&](int y) {
            return anyRedraw && r.destY + y >= redraw.destY && r.destY + y < redraw.destY + redraw.height;
        };
        std::vector<uint8_t> m(static_cast<size_t>(r.width));
        for (int band = 0; band < r.height; band += RULE_STEP_BAND) {
            const int rows = std::min(RULE_STEP_BAND, r.height - band);
            int left = r.width, right = 0;
            for (int y = band; y < band + rows; y++) {
                uint8_t* d = destination.GetLine(r.destY + y) + r.destX * 4;
                const uint8_t* u = underLine(y);
                const uint8_t* s = source.GetLine(r.sourceY + y) + r.sourceX * 4;
                const uint8_t* levels = rule.GetLine(r.sourceY + y) + r.sourceX;
                const bool crossed = redrawRow(y);
                if (!crossed && lo > hi) continue;
                // A block is drawn when it holds a turning pixel or meets the redrawn part (most
                // rows meet none: their test is the levels' alone).
                const auto turns = [&](int at) { return AnyInRange(levels + at, std::min(16, r.width - at), lo, hi); };
                const auto drawn = [&](int at) {
                    if (!crossed) return turns(at);
                    return (at < redrawRight && at + 16 > redrawLeft) || (lo <= hi && turns(at));
                };
                // Runs of the groups of RowOpaqueOver (blocks of sixteen from the row's start, then
                // the rest) that are drawn, each in one call.
                for (int i = 0; i < r.width;) {
                    int end = i;
                    while (end < r.width && drawn(end)) end += 16;
                    end = std::min(end, r.width);
                    if (end == i) {
                        i += 16;
                        continue;
                    }
                    after.Make(m.data() + i, levels + i, end - i);
                    RowOpaqueOver(d + i * 4, u + i * 4, s + i * 4, m.data() + i, end - i);
                    left = std::min(left, i);
                    right = std::max(right, end);
                    i = end;
                }
            }
            if (right > left)
                changed.push_back({r.sourceX + left, r.sourceY + band, r.destX + left, r.destY + band, right - left, rows});
        }
    });
}
