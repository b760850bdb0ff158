// Chooses the build of the blend routines: once per call of Blend, never per pixel.
#include "graphics/BlendRows.h"

BlendRow FindBlendRow(BLEND_CODE code, bool dest32, int layerMode, bool source32, bool opaque)
{
    switch (code) {
    case CODE_SCALAR:
        return dest32 ? FindBlendRowTo32(layerMode, source32, opaque) : FindBlendRowTo24(layerMode, source32, opaque);
    case CODE_BASELINE: return FindBlendRowBaseline(dest32, layerMode, source32, opaque);
    case CODE_AVX2: return FindBlendRowAvx2(dest32, layerMode, source32, opaque);
    case CODE_AVX512: return FindBlendRowAvx512(dest32, layerMode, source32, opaque);
    }
    return nullptr;
}

bool CanRunBlendCode(BLEND_CODE code)
{
    __builtin_cpu_init();  // safe even when called before static constructors have run
    switch (code) {
    case CODE_AVX2: return __builtin_cpu_supports("avx2");
    case CODE_AVX512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    default: return true;
    }
}

BLEND_CODE FastestBlendCode()
{
    static const BLEND_CODE code = CanRunBlendCode(CODE_AVX512) ? CODE_AVX512
        : CanRunBlendCode(CODE_AVX2)                            ? CODE_AVX2
                                                                : CODE_BASELINE;
    return code;
}
