// Pictures of the reference scene from integer formulas.
#include "bench/scene/ReferencePictures.h"

#include <cstdlib>
#include <vector>

#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"

namespace {
// 255 at the centre falling linearly to 0 at `radius` (squared distances, no floating point).
uint32_t Falloff(int dx, int dy, int radius)
{
    // Integer division keeps the result in 0..255 and falls linearly in squared distance: with
    // radius 10, d2 = 50 gives 255 - 127 = 128. A radius of 0 returns 0 without dividing, since
    // any d2 is at least r2.
    const int d2 = dx * dx + dy * dy, r2 = radius * radius;
    return d2 >= r2 ? 0u : static_cast<uint32_t>(255 - 255 * d2 / r2);
}
}

namespace ReferencePictures {

std::shared_ptr<ISurface> Gradient(IGraphicsRenderer& renderer, int width, int height)
{
    // The red of each column once, not a division per pixel.
    std::vector<uint32_t> red(static_cast<size_t>(width > 0 ? width : 0));
    // Red runs from 0 at the left edge to 254 at the last column; with width 1280, column 640
    // gives 127, shifted into the red byte.
    for (int x = 0; x < width; ++x) red[static_cast<size_t>(x)] = 255u * x / width << 16;
    return FromFunction(renderer, width, height, ISurface::BITS_24, [&](int x, int y) {
        // Blue alternates in bands 16 pixels wide along x + y: sums 0..15 give 64, 16..31 give
        // 160.
        const uint32_t g = 255u * y / height, b = ((x + y) / 16 % 2) ? 160u : 64u;
        return 0xFF000000u | red[static_cast<size_t>(x)] | g << 8 | b;
    });
}

std::shared_ptr<ISurface> Disc(IGraphicsRenderer& renderer, int size, uint32_t color)
{
    const int c = size / 2;
    return FromFunction(renderer, size, size, ISurface::BITS_32, [=](int x, int y) {
        // Alpha from 200 up becomes fully opaque, so the disc has a solid core and only its rim
        // fades.
        const uint32_t a = Falloff(x - c, y - c, c);
        return (a < 200 ? a : 255u) << 24 | (color & 0xFFFFFFu);
    });
}

std::shared_ptr<ISurface> Arrow(IGraphicsRenderer& renderer, int width, int height)
{
    return FromFunction(renderer, width, height, ISurface::BITS_32, [=](int x, int y) {
        const int mid = height / 2, shaft = height / 6;
        // The head takes the last third, its half-height narrowing from nearly mid at x = 2w/3
        // towards 0 at the right edge; the +1 keeps the divisor above zero for widths under 3.
        const bool head = x >= width * 2 / 3 && std::abs(y - mid) <= (width - x) * mid / (width / 3 + 1);
        const bool body = x < width * 2 / 3 && std::abs(y - mid) <= shaft;
        return head || body ? 0xFFFFE020u : 0x60203060u;
    });
}

std::shared_ptr<ISurface> Checker(IGraphicsRenderer& renderer, int width, int height, int cell, uint32_t a, uint32_t b)
{
    // Odd cell sums take a, even ones b; cell must be positive.
    return FromFunction(renderer, width, height, ISurface::BITS_24,
                [=](int x, int y) { return 0xFF000000u | (((x / cell + y / cell) % 2) ? a : b); });
}

std::shared_ptr<ISurface> RadialMask(IGraphicsRenderer& renderer, int width, int height)
{
    // The falloff radius is 1.5 times half the shorter side: for a 64 x 64 mask r is 32 and the
    // radius 48, so the edge midpoints keep 142 and the corners 29.
    const int r = (width < height ? width : height) / 2;
    return FromFunction(renderer, width, height, ISurface::BITS_8,
                [=](int x, int y) { return Falloff(x - width / 2, y - height / 2, r + r / 2) | 0u; });
}

}
