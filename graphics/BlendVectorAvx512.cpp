// The vector blend routines compiled for AVX-512 (this file is built with the AVX-512 foundation
// and byte/word options and only called when the processor has them).
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "graphics/BlendRows.h"

namespace {
const int VECTOR_BYTES = 64;
#include "graphics/BlendVector.inc"
} // namespace

BlendRow FindBlendRowAvx512(bool dest32, int layerMode, bool source32, bool opaque)
{
    return FindVectorRow(dest32, layerMode, source32, opaque);
}
