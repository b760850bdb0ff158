// The vector blend routines for the x86-64 baseline (SSE2).
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "graphics/BlendRows.h"

namespace {
const int VECTOR_BYTES = 16;
#include "graphics/BlendVector.inc"
} // namespace

BlendRow FindBlendRowBaseline(bool dest32, int layerMode, bool source32, bool opaque)
{
    return FindVectorRow(dest32, layerMode, source32, opaque);
}
