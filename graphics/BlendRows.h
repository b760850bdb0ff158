// The blend family as row routines: each composites `count` 4-byte pixels of one source row onto
// one destination row. Internal to the graphics library (and its tests).
#pragma once

#include <cstdint>

struct CBlendParams {
    int opacity;        // 0 to 255
    uint32_t colorKey;  // compared with the source pixel's red, green, blue (colour key mode)
};

using BlendRow = void (*)(uint8_t* d, const uint8_t* s, int count, const CBlendParams& params);

// Which build of the routines: the plain per-pixel forms, or the vector forms for the x86-64
// baseline, for AVX2 or for AVX-512. All give the same bytes.
enum BLEND_CODE { CODE_SCALAR, CODE_BASELINE, CODE_AVX2, CODE_AVX512 };

// The routine for a destination format (true: BITS_32), a layer mode, a source format (true:
// BITS_32) and full opacity; null for an unknown mode.
BlendRow FindBlendRow(BLEND_CODE code, bool dest32, int layerMode, bool source32, bool opaque);
// The fastest build this processor runs.
BLEND_CODE FastestBlendCode();

// Per build (FindBlendRow chooses among them).
BlendRow FindBlendRowTo24(int layerMode, bool source32, bool opaque);
BlendRow FindBlendRowTo32(int layerMode, bool source32, bool opaque);
BlendRow FindBlendRowBaseline(bool dest32, int layerMode, bool source32, bool opaque);
BlendRow FindBlendRowAvx2(bool dest32, int layerMode, bool source32, bool opaque);
BlendRow FindBlendRowAvx512(bool dest32, int layerMode, bool source32, bool opaque);
// Whether this processor runs a build.
bool CanRunBlendCode(BLEND_CODE code);
