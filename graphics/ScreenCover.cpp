// CScreenCover: the mask is read four bytes at a time, as BlendMasked reads it.
#include "graphics/ScreenCover.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/Surface.h"

void CScreenCover::Build(ISurface& source, ISurface& mask, const CBlitRect& rect, int minimumRun)
{
    top = rect.destY;
    rows = 0;
    rowFirst.assign(1, 0);
    runs.clear();
#if !defined(__SSE2__)
    // BlendMasked then mixes pixel by pixel, keeping the screen's fourth byte: nothing is replaced whole.
    (void)source, (void)mask, (void)rect, (void)minimumRun;
    return;
#endif
    if (source.GetPixelBits() != ISurface::BITS_24 || mask.GetPixelBits() != ISurface::BITS_8 ||
        mask.GetWidth() != source.GetWidth() || mask.GetHeight() != source.GetHeight() || rect.width <= 0 ||
        rect.height <= 0 || rect.sourceX < 0 || rect.sourceY < 0 || rect.destX < 0 || rect.destY < 0 ||
        int64_t(rect.sourceX) + rect.width > source.GetWidth() || int64_t(rect.sourceY) + rect.height > source.GetHeight())
        return;
    CSurfaceLock maskLock(mask);
    if (!mask.GetLine(0)) return;
    rowFirst.reserve(static_cast<size_t>(rect.height) + 1);
    for (int y = 0; y < rect.height; ++y) {
        const uint8_t* m = mask.GetLine(rect.sourceY + y) + rect.sourceX;
        int runStart = -1;
        int i = 0;
        for (; i + 4 <= rect.width; i += 4) {
#if defined(__SSE2__)
            // Sixteen bytes alike at once: most of a sweep is all 0 or all 255.
            if (i % 16 == 0 && i + 16 <= rect.width) {
                const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
                const int all = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, _mm_set1_epi8(-1)));
                if (all == 0xFFFF) {
                    if (runStart < 0) runStart = i;
                    i += 12;
                    continue;
                }
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, _mm_setzero_si128())) == 0xFFFF) {
                    if (runStart >= 0 && i - runStart >= minimumRun) runs.emplace_back(rect.destX + runStart, rect.destX + i);
                    runStart = -1;
                    i += 12;
                    continue;
                }
            }
#endif
            uint32_t bytes;
            std::memcpy(&bytes, m + i, 4);
            if (bytes == 0xFFFFFFFFu) {
                if (runStart < 0) runStart = i;
                continue;
            }
            if (runStart >= 0 && i - runStart >= minimumRun) runs.emplace_back(rect.destX + runStart, rect.destX + i);
            runStart = -1;
        }
        if (runStart >= 0 && i - runStart >= minimumRun) runs.emplace_back(rect.destX + runStart, rect.destX + i);
        rowFirst.push_back(static_cast<uint32_t>(runs.size()));
    }
    rows = rect.height;
}
