// Chooses the build of the blend routines: once per call of Blend, never per pixel.
#include "graphics/BlendRows.h"

BlendRow FindBlendRow(BLEND_CODE code, bool dest32, int layerMode, bool source32, bool opaque)
{
    switch (code) {
    case CODE_SCALAR:
        return dest32 ? FindBlendRowTo32(layerMode, source32, opaque) : FindBlendRowTo24(layerMode, source32, opaque);
    case CODE_BASELINE: return FindBlendRowBaseline(dest32, layerMode, source32, opaque);
    case CODE_AVX2: return FindBlendRowAvx2(dest32, layerMode, source32, opaque);
    }
    return nullptr;
}

BLEND_CODE FastestBlendCode()
{
    static const BLEND_CODE code = __builtin_cpu_supports("avx2") ? CODE_AVX2 : CODE_BASELINE;
    return code;
}
