// The colour edits of the lyedit tag: negative, add and multiply, over every pixel.
#include <algorithm>

#include "graphics/PixelOps.h"
#include "graphics/Surface.h"

namespace {

// Runs `edit` on every 4-byte pixel of a BITS_24 or BITS_32 surface; true on failure.
template <typename Edit>
bool EditPixels(ISurface& surface, Edit edit)
{
    ISurface::PIXEL_BITS bits = surface.GetPixelBits();
    if (bits != ISurface::BITS_24 && bits != ISurface::BITS_32) return true;
    CSurfaceLock lock(surface);
    if (!surface.GetLine(0)) return true;
    int width = surface.GetWidth();
    for (int y = 0; y < surface.GetHeight(); y++) {
        uint8_t* p = surface.GetLine(y);
        for (int x = 0; x < width; x++, p += 4) edit(p);
    }
    return false;
}

} // namespace

bool NegateColors(ISurface& surface)
{
    return EditPixels(surface, [](uint8_t* p) {
        for (int c = 0; c < 3; c++) p[c] = uint8_t(255 - p[c]);
    });
}

bool AddColor(ISurface& surface, uint32_t color)
{
    return EditPixels(surface, [color](uint8_t* p) {
        for (int c = 0; c < 4; c++) p[c] = uint8_t(std::min(255u, p[c] + ((color >> (8 * c)) & 0xFF)));
    });
}

bool MultiplyColor(ISurface& surface, uint32_t color)
{
    return EditPixels(surface, [color](uint8_t* p) {
        for (int c = 0; c < 3; c++) p[c] = uint8_t((p[c] * ((color >> (8 * c)) & 0xFF)) >> 8);
    });
}
