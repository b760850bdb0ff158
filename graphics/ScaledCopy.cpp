// ScaledCopy: halving steps for reductions below one half, then one bilinear pass. Positions
// advance by floor(w x 65535 / W) per pixel (65535, not 65536, as the engine always has, so a
// copy at the same size lands a fraction short of each pixel and shifts no edge outward).
#include "graphics/ScaledCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/MemorySurface.h"

namespace {

// BITS_24 and BITS_32 share one 4-byte layout, so any pairing of the two can be interpolated byte
// by byte.
bool IsFourBytes(const ISurface& s)
{
    return s.GetPixelBits() == ISurface::BITS_24 || s.GetPixelBits() == ISurface::BITS_32;
}

// Mixes a toward b by f/256: f of 0 gives a, and a of 0, b of 200 with f of 128 gives 100.
inline int Lerp(int a, int b, int f) { return a + (b - a) * f / 256; }

bool Bilinear(ISurface& destination, int dx, int dy, int W, int H, ISurface& source, float x, float y, float w,
    float h)
{
    // Steps per destination pixel in 16.16 fixed point: w = W = 100 gives 65535, so pixel 1 reads
    // column 0 with fraction 255 rather than column 1 exactly.
    const int64_t stepX = static_cast<int64_t>(std::floor(static_cast<double>(w) * 65535.0 / W));
    const int64_t stepY = static_cast<int64_t>(std::floor(static_cast<double>(h) * 65535.0 / H));
    const int64_t startX = static_cast<int64_t>(static_cast<double>(x) * 65535.0);
    const int64_t startY = static_cast<int64_t>(static_cast<double>(y) * 65535.0);
    const int lastColumn = source.GetWidth() - 1, lastRow = source.GetHeight() - 1;
    CSurfaceLock destinationLock(destination);
    CSurfaceLock sourceLock(source);
    if (!destination.GetLine(0) || !source.GetLine(0)) return true;
    for (int j = 0; j < H; j++) {
        const int outY = dy + j;
        if (outY < 0 || outY >= destination.GetHeight()) continue;
        const int64_t Y = startY + j * stepY;
        const int row = static_cast<int>(std::clamp<int64_t>(Y >> 16, 0, lastRow));
        // The upper eight bits of the 16-bit fraction weight the next row; positions past the last
        // row or column are clamped there, and that edge pixel is then paired with itself.
        const int fy = static_cast<int>((Y >> 8) & 255);
        const uint8_t* top = source.GetLine(row);
        const uint8_t* bottom = source.GetLine(std::min(row + 1, lastRow));
        uint8_t* out = destination.GetLine(outY);
        for (int k = 0; k < W; k++) {
            const int outX = dx + k;
            if (outX < 0 || outX >= destination.GetWidth()) continue;
            const int64_t X = startX + k * stepX;
            const int column = static_cast<int>(std::clamp<int64_t>(X >> 16, 0, lastColumn));
            const int next = std::min(column + 1, lastColumn);
            const int fx = static_cast<int>((X >> 8) & 255);
            for (int c = 0; c < 4; c++) {
                const int upper = Lerp(top[column * 4 + c], top[next * 4 + c], fx);
                const int lower = Lerp(bottom[column * 4 + c], bottom[next * 4 + c], fx);
                out[outX * 4 + c] = static_cast<uint8_t>(Lerp(upper, lower, fy));
            }
        }
    }
    return false;
}

}

bool ScaledCopy(ISurface& destination, int dx, int dy, int W, int H, ISurface& source, float x, float y, float w,
    float h)
{
    if (!IsFourBytes(destination) || !IsFourBytes(source)) return true;
    // Empty rectangles return false: nothing is drawn, and that is not a failure.
    if (!(w > 0) || !(h > 0) || W < 1 || H < 1 || source.GetWidth() < 1 || source.GetHeight() < 1) return false;
    // Reductions below one half first go through a half-size copy of the source rectangle: w 1000
    // to W 100 scales 1000 to 500, then 500 to 250, then 250 to 125, then 125 to 100 bilinearly.
    if (W / w < 0.5f || H / h < 0.5f) {
        CSurface half;
        // Rounding up keeps halfWidth / w at one half or more, so the first inner call never
        // halves again and goes straight to Bilinear.
        const int halfWidth = static_cast<int>(std::ceil(w / 2)), halfHeight = static_cast<int>(std::ceil(h / 2));
        if (half.Create(halfWidth, halfHeight, source.GetPixelBits(), 0)) return true;
        if (ScaledCopy(half, 0, 0, halfWidth, halfHeight, source, x, y, w, h)) return true;
        return ScaledCopy(destination, dx, dy, W, H, half, 0, 0, static_cast<float>(halfWidth),
            static_cast<float>(halfHeight));
    }
    return Bilinear(destination, dx, dy, W, H, source, x, y, w, h);
}
