// Pictures of the reference scene, computed from integer formulas so that every machine
// makes the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"

namespace ReferencePictures {
// A new surface of the renderer's kind, pixel (x, y) = pixel(x, y) as 0xAARRGGBB (the low byte
// for BITS_8); null when it cannot be made. A template, so the formula is inlined: the idle
// benchmark counts the time spent making its pictures.
template <class TPixel>
std::shared_ptr<ISurface> FromFunction(IGraphicsRenderer& renderer, int w, int h, ISurface::PIXEL_BITS bits,
                                       const TPixel& pixel)
{
    std::shared_ptr<ISurface> surface = renderer.CreateSurface();
    if (!surface || surface->Create(w, h, bits, 0)) return nullptr;
    CSurfaceLock lock(*surface);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = surface->GetLine(y);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = pixel(x, y);
            if (bits == ISurface::BITS_8) {
                row[x] = static_cast<uint8_t>(v);
                continue;
            }
            for (int k = 0; k < 4; ++k) row[x * 4 + k] = static_cast<uint8_t>(v >> (8 * k));
        }
    }
    surface->Commit();
    return surface;
}
// A 24-bit picture: red across, green down, blue in diagonal bands.
std::shared_ptr<ISurface> Gradient(IGraphicsRenderer& renderer, int width, int height);
// A 32-bit disc of `color` (0xRRGGBB) whose alpha falls off towards the rim; transparent outside.
std::shared_ptr<ISurface> Disc(IGraphicsRenderer& renderer, int size, uint32_t color);
// A 32-bit arrow pointing right on a half-transparent ground, to show mirroring.
std::shared_ptr<ISurface> Arrow(IGraphicsRenderer& renderer, int width, int height);
// A 24-bit checkerboard of `cell`-pixel squares in two colours.
std::shared_ptr<ISurface> Checker(IGraphicsRenderer& renderer, int width, int height, int cell, uint32_t a, uint32_t b);
// An 8-bit mask: opaque in the middle, fading to 0 at the edges.
std::shared_ptr<ISurface> RadialMask(IGraphicsRenderer& renderer, int width, int height);
}
