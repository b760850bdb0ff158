// Pictures of the reference scene, computed from integer formulas so that every machine
// makes the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/Surface.h"

class IGraphicsRenderer;

namespace ReferencePictures {
// A new surface of the renderer's kind, pixel (x, y) = pixel(x, y) as 0xAARRGGBB (the low byte
// for BITS_8); null when it cannot be made.
std::shared_ptr<ISurface> FromFunction(IGraphicsRenderer& renderer, int width, int height, ISurface::PIXEL_BITS bits,
                                       const std::function<uint32_t(int, int)>& pixel);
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
