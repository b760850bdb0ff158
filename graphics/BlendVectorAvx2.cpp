// The vector blend routines compiled for AVX2 (this file is built with -mavx2 and only called
// when the processor has it).
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "graphics/BlendRows.h"

namespace {
const int VECTOR_BYTES = 32;
#include "graphics/BlendVector.inc"
} // namespace

BlendRow FindBlendRowAvx2(bool dest32, int layerMode, bool source32, bool opaque)
{
    return FindVectorRow(dest32, layerMode, source32, opaque);
}
