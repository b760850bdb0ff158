// The blend family onto BITS_32 destinations: true compositing that writes the result alpha.
// S is the effective source alpha, da the destination alpha, ra = S + ((255 - S) x da >> 8);
// each channel becomes num x 255 / ra (see AlphaQuotient.h) and the alpha byte ra.
#include <cstring>

#include "graphics/AlphaQuotient.h"
#include "graphics/Blend.h"
#include "graphics/BlendRows.h"

namespace {

inline int Min255(int v) { return v < 255 ? v : 255; }

// Effective source alpha by source kind.
enum SOURCE_KIND { SOURCE_24_OPACITY, SOURCE_32_OPAQUE, SOURCE_32_OPACITY };

template <SOURCE_KIND kind>
inline int EffectiveAlpha(int sa, int o)
{
    if constexpr (kind == SOURCE_24_OPACITY) return o;
    else if constexpr (kind == SOURCE_32_OPAQUE) return sa;
    else return (o * sa) >> 8;
}

// Numerators of the four modes for one channel.
inline int NormalNum(int s, int d, int S, int da) { return (((d * da / 256) * (255 - S)) >> 8) + ((S * s) >> 8); }
inline int AddNum(int s, int d, int S, int da)
{
    int b = Min255(d + s);
    return ((S * ((b * da) >> 8)) >> 8) + (((255 - S) * ((d * da) >> 8)) >> 8) + ((((S * s) >> 8) * (255 - da)) >> 8);
}
inline int MultiplyNum(int s, int d, int S, int da)
{
    int p = (d * da) >> 8, q = (S * s) >> 8;
    return ((p * q) >> 8) + (((255 - S) * p) >> 8) + ((q * (255 - da)) >> 8);
}
inline int ScreenNum(int s, int d, int S, int da)
{
    int p = (d * da) >> 8, q = (S * s) >> 8;
    return p + ((q * (255 - p)) >> 8);
}

template <SOURCE_KIND kind, int (*num)(int, int, int, int)>
void Composite(uint8_t* d, const uint8_t* s, int count, const CBlendParams& params)
{
    const int o = params.opacity;
    for (int i = 0; i < count; i++, d += 4, s += 4) {
        int S = EffectiveAlpha<kind>(s[3], o);
        int da = d[3];
        int ra = S + (((255 - S) * da) >> 8);
        if (ra == 0) continue;
        for (int c = 0; c < 3; c++) d[c] = uint8_t(AlphaQuotient(num(s[c], d[c], S, da), ra));
        d[3] = uint8_t(ra);
    }
}

// A BITS_24 source at full opacity (S = 255): ra is 255 and the forms simplify.
template <int (*channel)(int, int, int)>
void Opaque24(uint8_t* d, const uint8_t* s, int count, const CBlendParams&)
{
    for (int i = 0; i < count; i++, d += 4, s += 4) {
        int da = d[3];
        for (int c = 0; c < 3; c++) d[c] = uint8_t(channel(s[c], d[c], da));
        d[3] = 255;
    }
}
inline int NormalOpaque(int s, int, int) { return s; }
inline int AddOpaque(int s, int d, int da) { return ((Min255(d + s) * da) >> 8) + ((s * (255 - da)) >> 8); }
inline int MultiplyOpaque(int s, int d, int da) { return (d * da / 256) * s / 256 + ((s * (255 - da)) >> 8); }
inline int ScreenOpaque(int s, int d, int da)
{
    int u = d * da / 256;
    return Min255(u + ((s * (255 - u)) >> 8));
}

// Colour key: skipped source pixels aside, full opacity copies the colour as opaque and lower
// opacity composites as the normal rule with S = o.
template <bool opaque>
void ColorKey(uint8_t* d, const uint8_t* s, int count, const CBlendParams& params)
{
    for (int i = 0; i < count; i++, d += 4, s += 4) {
        if (uint32_t(s[0] | s[1] << 8 | s[2] << 16) == params.colorKey) continue;
        if (opaque) {
            std::memcpy(d, s, 3);
            d[3] = 255;
        } else {
            Composite<SOURCE_24_OPACITY, NormalNum>(d, s, 1, params);
        }
    }
}

// Rows indexed [source kind: 24 o<255, 24 o=255, 32 o<255, 32 o=255] per mode.
template <int (*num)(int, int, int, int), int (*opaque)(int, int, int)>
constexpr BlendRow modeRows[4] = {
    Composite<SOURCE_24_OPACITY, num>, Opaque24<opaque>,
    Composite<SOURCE_32_OPACITY, num>, Composite<SOURCE_32_OPAQUE, num>};

} // namespace

BlendRow FindBlendRowTo32(int layerMode, bool source32, bool opaque)
{
    int kind = source32 * 2 + opaque;
    switch (layerMode) {
    case CLayerMode::NORMAL: return modeRows<NormalNum, NormalOpaque>[kind];
    case CLayerMode::ADD: return modeRows<AddNum, AddOpaque>[kind];
    case CLayerMode::MULTIPLY: return modeRows<MultiplyNum, MultiplyOpaque>[kind];
    case CLayerMode::SCREEN: return modeRows<ScreenNum, ScreenOpaque>[kind];
    case CLayerMode::COLOR_KEY: return opaque ? ColorKey<true> : ColorKey<false>;
    default: return nullptr;
    }
}
