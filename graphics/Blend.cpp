// Blend: clipping of blit rectangles and the choice of a blend routine per call.
#include "graphics/Blend.h"

#include <algorithm>

#include "graphics/BlendRows.h"
#include "graphics/Surface.h"

// Intersects the placed source with the destination in 64 bits. For example, x = -10, sourceWidth
// 50, destWidth 30 gives left 0 and right min(40, 30) = 30, so width is 30 and sourceX is 10.
bool MakeBlitRect(int x, int y, int sourceWidth, int sourceHeight, int destWidth, int destHeight, CBlitRect& out)
{
    // 64-bit edges, so a far-off placement cannot overflow.
    long long left = std::max<long long>(x, 0);
    long long top = std::max<long long>(y, 0);
    long long right = std::min<long long>(static_cast<long long>(x) + sourceWidth, destWidth);
    long long bottom = std::min<long long>(static_cast<long long>(y) + sourceHeight, destHeight);
    // Reset first, so a result with nothing visible leaves an all-zero rectangle.
    out = CBlitRect();
    if (right <= left || bottom <= top) return true;
    out.sourceX = static_cast<int32_t>(left - x);
    out.sourceY = static_cast<int32_t>(top - y);
    out.destX = static_cast<int32_t>(left);
    out.destY = static_cast<int32_t>(top);
    out.width = static_cast<int32_t>(right - left);
    out.height = static_cast<int32_t>(bottom - top);
    return false;
}

namespace {

// Cuts `rect` so that it lies inside both surfaces, whatever the caller computed.
bool CutToSurfaces(CBlitRect& rect, const ISurface& destination, const ISurface& source)
{
    CBlitRect r = rect;
    // One shift moves both origins past the more negative offset. For example, sourceX -3 and
    // destX 5 give shift 3, so sx is 0, dx is 8 and the width loses 3.
    long long shiftX = std::max<long long>({0, -static_cast<long long>(r.sourceX), -static_cast<long long>(r.destX)});
    long long shiftY = std::max<long long>({0, -static_cast<long long>(r.sourceY), -static_cast<long long>(r.destY)});
    long long sx = r.sourceX + shiftX, sy = r.sourceY + shiftY;
    long long dx = r.destX + shiftX, dy = r.destY + shiftY;
    // The width is also capped by what is left of each surface to the right of its start.
    long long w = std::min({r.width - shiftX, source.GetWidth() - sx, destination.GetWidth() - dx});
    long long h = std::min({r.height - shiftY, source.GetHeight() - sy, destination.GetHeight() - dy});
    if (w <= 0 || h <= 0) return true;
    rect = CBlitRect{int32_t(sx), int32_t(sy), int32_t(dx), int32_t(dy), int32_t(w), int32_t(h)};
    return false;
}

bool IsColorFormat(ISurface::PIXEL_BITS bits)
{
    return bits == ISurface::BITS_24 || bits == ISurface::BITS_32;
}

} // namespace

bool Blend(ISurface& destination, ISurface& source, const CBlitRect& rect, int layerMode, int opacity,
    uint32_t colorKey)
{
    if (!IsColorFormat(destination.GetPixelBits()) || !IsColorFormat(source.GetPixelBits())) return true;
    CBlendParams params{std::clamp(opacity, 0, 255), colorKey & 0xFFFFFF};
    bool source32 = source.GetPixelBits() == ISurface::BITS_32;
    bool opaque = params.opacity == 255;
    bool dest32 = destination.GetPixelBits() == ISurface::BITS_32;
    // The routine is chosen before the rectangle is cut. An unsupported mode therefore fails even
    // for an empty rectangle, while an empty cut returns false, meaning nothing needed drawing.
    BlendRow row = FindBlendRow(FastestBlendCode(), dest32, layerMode, source32, opaque);
    if (!row) return true;
    CBlitRect r = rect;
    if (CutToSurfaces(r, destination, source)) return false;
    CSurfaceLock destinationLock(destination);
    CSurfaceLock sourceLock(source);
    // Checked only while locked, since line pointers are only valid then.
    if (!destination.GetLine(0) || !source.GetLine(0)) return true;
    for (int y = 0; y < r.height; y++) {
        // Both formats step four bytes per pixel; BITS_24 keeps an unused fourth byte.
        uint8_t* d = destination.GetLine(r.destY + y) + r.destX * 4;
        const uint8_t* s = source.GetLine(r.sourceY + y) + r.sourceX * 4;
        row(d, s, r.width, params);
    }
    return false;
}
