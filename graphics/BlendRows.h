// The blend family as row routines: each composites `count` 4-byte pixels of one source row onto
// one destination row. Internal to the graphics library.
#pragma once

#include <cstdint>

struct CBlendParams {
    int opacity;        // 0 to 255
    uint32_t colorKey;  // low 24 bits compared with the source pixel (colour key mode)
};

using BlendRow = void (*)(uint8_t* d, const uint8_t* s, int count, const CBlendParams& params);

// The routine for a destination format (true: BITS_32), a layer mode, a source format (true:
// BITS_32) and full opacity; null for an unknown mode.
BlendRow FindBlendRowTo24(int layerMode, bool source32, bool opaque);
BlendRow FindBlendRowTo32(int layerMode, bool source32, bool opaque);
