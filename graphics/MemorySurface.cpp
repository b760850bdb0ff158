// CSurface: allocation and direct pixel access of system-memory surfaces.
#include "graphics/MemorySurface.h"

#include <climits>
#include <new>

#include "graphics/PixelOps.h"

bool CSurface::Create(int newWidth, int newHeight, PIXEL_BITS newBits, int newFlags)
{
    memory.reset();
    width = newWidth;
    height = newHeight;
    bits = newBits;
    flags = newFlags;
    int bytes = BytesPerPixel(newBits);
    // Unknown formats, negative sizes and sizes whose byte count does not fit an int all fail
    // with the memory left empty, so every later access sees "not addressable".
    if (bytes == 0 || newWidth < 0 || newHeight < 0) return true;
    long long size = static_cast<long long>(newWidth) * newHeight * bytes;
    if (size > INT_MAX) {
        width = height = 0;
        return true;
    }
    if (size == 0) return false;
    memory.reset(new (std::nothrow) uint8_t[size]);
    if (!memory) {
        width = height = 0;
        return true;
    }
    return false;
}

uint8_t* CSurface::GetLine(int y)
{
    if (!memory || BytesPerPixel(bits) == 0 || y < 0 || y >= height) return nullptr;
    return memory.get() + static_cast<size_t>(y) * GetPitch();
}

int32_t CSurface::GetPixel(const IPoint& point)
{
    int x = point.GetX(), y = point.GetY();
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    const uint8_t* line = GetLine(y);
    if (!line) return -1;
    if (bits == BITS_8) return line[x];
    const uint8_t* p = line + x * 4;
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void CSurface::Fill(uint32_t color)
{
    FillColor(*this, color);
}

void CSurface::Clear()
{
    ClearSurface(*this);
}
