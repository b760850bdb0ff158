// The blend family onto BITS_24 destinations: blue, green and red of the destination change,
// its fourth byte is kept (except by the plain copy). s, d: source and destination channel,
// sa: source alpha, o: opacity; shifts of negative values round down.
#include <algorithm>
#include <cstring>

#include "graphics/Blend.h"
#include "graphics/BlendRows.h"

namespace {

inline int Min255(int v) { return v < 255 ? v : 255; }

// Applies `channel(s, d, sa, o)` to blue, green and red of every pixel. A source alpha of 0
// leaves every routine here unchanged except multiply, which asks for `skipClear`.
template <bool skipClear, typename Channel>
inline void Rows(uint8_t* d, const uint8_t* s, int count, int o, Channel channel)
{
    for (int i = 0; i < count; i++, d += 4, s += 4) {
        int sa = s[3];
        for (int c = 0; c < 3; c++) {
            int v = channel(s[c], d[c], sa, o);
            d[c] = uint8_t(skipClear && sa == 0 ? d[c] : v);
        }
    }
}

#define VELMORA_ROW(name, skip, expr)                                                          \
    void name(uint8_t* d, const uint8_t* s, int count, const CBlendParams& p)                 \
    {                                                                                          \
        Rows<skip>(d, s, count, p.opacity, [](int s, int d, int sa, int o) { (void)sa; (void)o; return expr; }); \
    }

void NormalCopy(uint8_t* d, const uint8_t* s, int count, const CBlendParams&)
{
    std::memcpy(d, s, size_t(count) * 4);
}
VELMORA_ROW(Normal24O, false, d + ((o * (s - d)) >> 8))
// A source pixel of alpha 255 is copied: scaled by 256, not 255, it lands on s exactly.
VELMORA_ROW(Normal32F, false, d + (((s - d) * (sa == 255 ? 256 : sa)) >> 8))
VELMORA_ROW(Normal32O, false, d + ((((o * (s - d)) >> 8) * sa) >> 8))

VELMORA_ROW(Add24F, false, Min255(d + s))
VELMORA_ROW(Add24O, false, Min255(d + ((o * s) >> 8)))
VELMORA_ROW(Add32F, false, Min255(d + s * sa / 256))
VELMORA_ROW(Add32O, false, Min255(d + ((((o * s) >> 8) * sa) >> 8)))

VELMORA_ROW(Multiply24F, false, (d * s) >> 8)
VELMORA_ROW(Multiply24O, false, (d * (255 - ((o * (255 - s)) >> 8))) >> 8)
VELMORA_ROW(Multiply32F, true, (d * (255 - (((255 - s) * sa) >> 8))) >> 8)
VELMORA_ROW(Multiply32O, true, (d * (255 - ((((o * (255 - s)) >> 8) * sa) >> 8))) >> 8)

inline int ScreenOf(int d, int t) { return Min255(d + t - ((t * d) >> 8)); }
VELMORA_ROW(Screen24F, false, Min255(d + s - s * d / 256))
VELMORA_ROW(Screen24O, false, ScreenOf(d, (o * s) >> 8))
VELMORA_ROW(Screen32F, false, ScreenOf(d, s * sa / 256))
VELMORA_ROW(Screen32O, false, ScreenOf(d, (((o * s) >> 8) * sa) >> 8))

#undef VELMORA_ROW

// Colour key: source pixels whose red, green, blue equal the key are skipped.
template <bool opaque>
void ColorKey(uint8_t* d, const uint8_t* s, int count, const CBlendParams& p)
{
    const int o = p.opacity;
    for (int i = 0; i < count; i++, d += 4, s += 4) {
        if (uint32_t(s[0] | s[1] << 8 | s[2] << 16) == p.colorKey) continue;
        for (int c = 0; c < 3; c++) d[c] = uint8_t(opaque ? s[c] : d[c] + ((o * (s[c] - d[c])) >> 8));
    }
}

// Rows indexed [source32][opaque] per mode.
const BlendRow normalRows[2][2] = {{Normal24O, NormalCopy}, {Normal32O, Normal32F}};
const BlendRow addRows[2][2] = {{Add24O, Add24F}, {Add32O, Add32F}};
const BlendRow multiplyRows[2][2] = {{Multiply24O, Multiply24F}, {Multiply32O, Multiply32F}};
const BlendRow screenRows[2][2] = {{Screen24O, Screen24F}, {Screen32O, Screen32F}};

} // namespace

BlendRow FindBlendRowTo24(int layerMode, bool source32, bool opaque)
{
    switch (layerMode) {
    case CLayerMode::NORMAL: return normalRows[source32][opaque];
    case CLayerMode::ADD: return addRows[source32][opaque];
    case CLayerMode::MULTIPLY: return multiplyRows[source32][opaque];
    case CLayerMode::SCREEN: return screenRows[source32][opaque];
    case CLayerMode::COLOR_KEY: return opaque ? ColorKey<true> : ColorKey<false>;
    default: return nullptr;
    }
}
