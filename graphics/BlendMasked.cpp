// BlendMasked: a source drawn through an 8-bit mask in one pass, without first making a copy
// of the source with the mask in its alpha. Rule transitions draw the whole screen this way
// every frame. With w the effective alpha (256 for 255), each colour byte becomes
// (d x (256 - w) + s x w) >> 8, which equals d + (((s - d) x w) >> 8) of the blend family and
// stays within 16 unsigned bits, so four pixels go through one SSE2 register pair at a time.
// Memory is the limit: four pixels the mask leaves alone are not touched, four it shows whole
// are copied without reading the destination.
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/Blend.h"
#include "graphics/Surface.h"

namespace {

inline int Weight(int alpha) { return alpha == 255 ? 256 : alpha; }

inline void MixPixel(uint8_t* d, const uint8_t* s, int w)
{
    for (int c = 0; c < 3; c++) d[c] = static_cast<uint8_t>((d[c] * (256 - w) + s[c] * w) >> 8);
}

// An opaque source: the mask byte is the alpha.
void RowOpaque(uint8_t* d, const uint8_t* s, const uint8_t* m, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i all = _mm_set1_epi16(256);
    const __m128i keepAlpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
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
        __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero);   // four 16-bit alphas
        w = _mm_add_epi16(w, _mm_and_si128(_mm_cmpeq_epi16(w, full), one));
        w = _mm_unpacklo_epi16(w, w);
        const __m128i w01 = _mm_unpacklo_epi32(w, w), w23 = _mm_unpackhi_epi32(w, w);
        const __m128i dLow = _mm_unpacklo_epi8(dv, zero), dHigh = _mm_unpackhi_epi8(dv, zero);
        const __m128i sLow = _mm_unpacklo_epi8(sv, zero), sHigh = _mm_unpackhi_epi8(sv, zero);
        const __m128i low = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(dLow, _mm_sub_epi16(all, w01)), _mm_mullo_epi16(sLow, w01)), 8);
        const __m128i high = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(dHigh, _mm_sub_epi16(all, w23)), _mm_mullo_epi16(sHigh, w23)), 8);
        const __m128i mixed = _mm_packus_epi16(low, high);
        const __m128i out = _mm_or_si128(_mm_andnot_si128(keepAlpha, mixed), _mm_and_si128(keepAlpha, dv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), out);
    }
#endif
    for (; i < count; i++) MixPixel(d + i * 4, s + i * 4, Weight(m[i]));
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

}

bool BlendMasked(ISurface& destination, ISurface& source, ISurface& mask, const CBlitRect& rect)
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
    for (int y = 0; y < r.height; y++) {
        uint8_t* d = destination.GetLine(r.destY + y) + r.destX * 4;
        const uint8_t* s = source.GetLine(r.sourceY + y) + r.sourceX * 4;
        const uint8_t* m = mask.GetLine(r.sourceY + y) + r.sourceX;
        if (bits == ISurface::BITS_24) RowOpaque(d, s, m, r.width);
        else RowAlpha(d, s, m, r.width);
    }
    return false;
}
