// CScreenCover: the mask is read as BlendMasked reads it, four bytes to a group. Each row's
// groups shown whole become bits (sixteen bytes compared at once), and runs are read off the
// bits, so noisy rows cost no more than plain ones. A rule is read the same way, its levels at
// or below the last level of 255 standing for mask bytes of 255.
#include "graphics/ScreenCover.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/Surface.h"

namespace {

// Bit k of `bits` is set when the four mask bytes of group k are all 255: with a rule (`full`
// 0 to 255), when its four levels are all at or below `full`; with a mask (`full` -1), when
// they are 255.
void MarkWholeGroups(const uint8_t* m, int groups, int full, std::vector<uint64_t>& bits)
{
    bits.assign(static_cast<size_t>(groups + 63) / 64, 0);
    int k = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi8(-1);
    const __m128i fulls = _mm_set1_epi8(static_cast<char>(full));
    while (k + 4 <= groups) {
        // A word of bits made in a register: four groups (sixteen bytes) a step.
        uint64_t word = 0;
        const int first = k;
        for (; k + 4 <= groups && k - first < 64; k += 4) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + k * 4));
            const __m128i shown =
                full < 0 ? _mm_cmpeq_epi8(bytes, ones) : _mm_cmpeq_epi8(_mm_min_epu8(bytes, fulls), bytes);
            const int four = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(shown, ones)));
            word |= uint64_t(four) << (k - first);
        }
        bits[first >> 6] |= word << (first & 63);
    }
#endif
    for (; k < groups; ++k) {
        bool whole = true;
        for (int i = 0; i < 4; ++i) whole = whole && (full < 0 ? m[k * 4 + i] == 255 : m[k * 4 + i] <= full);
        if (whole) bits[k >> 6] |= uint64_t(1) << (k & 63);
    }
}

// The first group at or after `from` whose bit is `set` (`groups` when none).
int NextGroup(const std::vector<uint64_t>& bits, int from, int groups, bool set)
{
    for (int k = from; k < groups;) {
        uint64_t word = set ? bits[k >> 6] : ~bits[k >> 6];
        word &= ~uint64_t(0) << (k & 63);
        if (word) return std::min(groups, (k & ~63) + __builtin_ctzll(word));
        k = (k & ~63) + 64;
    }
    return groups;
}

}

void CScreenCover::Build(ISurface& source, ISurface& mask, const CBlitRect& rect, int minimumRun)
{
    Build(source, mask, -1, rect, minimumRun);
}

void CScreenCover::BuildFromRule(ISurface& source, ISurface& rule, int fullLevel, const CBlitRect& rect, int minimumRun)
{
    // With no level that shows the source whole, nothing is covered.
    Build(source, rule, fullLevel, rect, fullLevel < 0 ? -1 : minimumRun);
}

void CScreenCover::Build(ISurface& source, ISurface& mask, int full, const CBlitRect& rect, int minimumRun)
{
    top = rect.destY;
    rows = 0;
    rowFirst.assign(1, 0);
    runs.clear();
    if (minimumRun < 0) return;
#if defined(__SSE2__)
    if (source.GetPixelBits() != ISurface::BITS_24 || mask.GetPixelBits() != ISurface::BITS_8 ||
        mask.GetWidth() != source.GetWidth() || mask.GetHeight() != source.GetHeight() || rect.width <= 0 ||
        rect.height <= 0 || rect.sourceX < 0 || rect.sourceY < 0 || rect.destX < 0 || rect.destY < 0 ||
        int64_t(rect.sourceX) + rect.width > source.GetWidth() || int64_t(rect.sourceY) + rect.height > source.GetHeight())
        return;
    CSurfaceLock maskLock(mask);
    if (!mask.GetLine(0)) return;
    rowFirst.reserve(static_cast<size_t>(rect.height) + 1);
    const int groups = rect.width / 4;
    std::vector<uint64_t> bits;
    for (int y = 0; y < rect.height; ++y) {
        MarkWholeGroups(mask.GetLine(rect.sourceY + y) + rect.sourceX, groups, full, bits);
        for (int k = NextGroup(bits, 0, groups, true); k < groups; k = NextGroup(bits, k, groups, true)) {
            const int end = NextGroup(bits, k, groups, false);
            if ((end - k) * 4 >= minimumRun) runs.emplace_back(rect.destX + k * 4, rect.destX + end * 4);
            k = end;
        }
        rowFirst.push_back(static_cast<uint32_t>(runs.size()));
    }
    rows = rect.height;
#else
    // BlendMasked then mixes pixel by pixel, keeping the screen's fourth byte: nothing is replaced whole.
    (void)source, (void)mask, (void)full, (void)rect, (void)minimumRun;
#endif
}
