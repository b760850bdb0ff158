// Fill, clear and tiling of surfaces.
#include "graphics/PixelOps.h"

#include <cstring>

#include "graphics/Surface.h"

void FillColor(ISurface& surface, uint32_t color)
{
    // GetLine is only asked after the lock, since pixel access is bracketed by Lock and Unlock;
    // CSurfaceLock unlocks again on each return.
    CSurfaceLock lock(surface);
    int width = surface.GetWidth();
    int height = surface.GetHeight();
    if (!surface.GetLine(0) || width <= 0) return;
    bool oneByte = surface.GetPixelBits() == ISurface::BITS_8;
    for (int y = 0; y < height; y++) {
        uint8_t* line = surface.GetLine(y);
        if (oneByte) {
            std::memset(line, color & 0xFF, width);
            continue;
        }
        // The colour is laid out little-endian, so 0xAARRGGBB becomes blue, green, red, alpha in
        // memory, the BITS_32 byte order.
        uint8_t pixel[4] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24)};
        for (int x = 0; x < width; x++) std::memcpy(line + x * 4, pixel, 4);
    }
}

void ClearSurface(ISurface& surface)
{
    CSurfaceLock lock(surface);
    if (!surface.GetLine(0)) return;
    // Only width x bytes per pixel is cleared in each row, so bytes past a row's pixels are left
    // as they are on a surface whose pitch is larger.
    int rowBytes = surface.GetWidth() * surface.GetBytesPerPixel();
    if (rowBytes <= 0) return;
    for (int y = 0; y < surface.GetHeight(); y++) std::memset(surface.GetLine(y), 0, rowBytes);
}

bool TileInto(ISurface& destination, ISurface& source)
{
    int width = destination.GetWidth();
    int sourceWidth = source.GetWidth();
    int sourceHeight = source.GetHeight();
    // An empty source has no row to repeat (and would make the row index a division by zero).
    if (sourceWidth <= 0 || sourceHeight <= 0) return true;
    const int bytes = destination.GetBytesPerPixel();
    // Formats are compared by byte count only, so a BITS_24 and a BITS_32 surface tile into each
    // other as raw 4-byte copies.
    if (bytes != source.GetBytesPerPixel() || (bytes != 1 && bytes != 4)) return true;
    CSurfaceLock destinationLock(destination);
    CSurfaceLock sourceLock(source);
    if (!destination.GetLine(0) || !source.GetLine(0)) return true;
    for (int y = 0; y < destination.GetHeight(); y++) {
        uint8_t* to = destination.GetLine(y);
        const uint8_t* from = source.GetLine(y % sourceHeight);
        for (int x = 0; x < width; x += sourceWidth) {
            // The last tile of a row is cut: a destination 10 wide and a source 4 wide copy 4, 4,
            // then 2 pixels.
            int count = width - x < sourceWidth ? width - x : sourceWidth;
            std::memcpy(to + x * bytes, from, static_cast<size_t>(count) * bytes);
        }
    }
    return false;
}
