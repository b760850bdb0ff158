// CLayer::PrepareCachedImage: maps the image through the world matrix into a system-memory
// copy cut to the render target, only when the shape changed, so frames that merely move a
// layer re-blend the same pixels. A layer that is only translated draws its image directly.
#include "graphics/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/IGraphicsRenderer.h"
#include "graphics/MemorySurface.h"

namespace {

// Floors to an int kept far from the int limits, so a layer placed far off-screen cannot
// overflow the rectangle arithmetic.
int32_t FloorToInt(float v)
{
    constexpr double LIMIT = 1 << 29;
    return static_cast<int32_t>(std::clamp(std::floor(static_cast<double>(v)), -LIMIT, LIMIT));
}

// A locked surface's pixel memory as base and pitch.
struct CPixels {
    const uint8_t* base = nullptr;
    int pitch = 0;
    int bytes = 0;
    const uint8_t* At(int64_t x, int64_t y) const { return base + y * pitch + x * bytes; }
};

// What the 16.16 walk through the source reads: inclusive bounds, the image and the mask.
struct CSampler {
    int64_t left, top, right, bottom;
    CPixels image;
    CPixels mask;      // base null: no mask
    bool opaque;       // BITS_24 image: its fourth byte is no alpha, every pixel counts as 255
    bool smooth;
    bool fillAlpha;    // an opaque image copied into a 32-bit picture: its pixels get alpha 255
    int outBytes;

    void Sample(int64_t X, int64_t Y, uint8_t* out) const;
};

// The four weights of the bilinear filter for fractions fx, fy in 1/256. They sum to a little
// over 256, so sums are saturated at 255 rather than wrapping bright pixels to black.
struct CWeights {
    int w00, w10, w01, w11;
    CWeights(int fx, int fy)
        : w00(((255 - fx) * (256 - fy) >> 8) + 1), w10((fx * (256 - fy) >> 8) + 1),
          w01(((255 - fx) * (fy + 1) >> 8) + 1), w11((fx * (fy + 1) >> 8) + 1)
    {
    }
    uint8_t Mix(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11, int i) const
    {
        const int sum = (p00[i] * w00 + p10[i] * w10 + p01[i] * w01 + p11[i] * w11) >> 8;
        return static_cast<uint8_t>(std::min(sum, 255));
    }
};

// (X, Y) is where the centre of the destination pixel lands in the source, in 16.16. Nearest
// takes the source pixel that contains it; the filter weighs the four source pixels whose
// centres surround it, and falls back to nearest along the outermost half pixel.
void CSampler::Sample(int64_t X, int64_t Y, uint8_t* out) const
{
    const int64_t sx = X >> 16, sy = Y >> 16;
    if (sx < left || sy < top || sx > right || sy > bottom) {
        std::memset(out, 0, outBytes);
        return;
    }
    const int maskByte = mask.bytes - 1;  // BITS_8: the byte; a 32-bit mask: its alpha
    int alpha = 255, maskValue = 0;
    const int64_t QX = X - 0x8000, QY = Y - 0x8000, qx = QX >> 16, qy = QY >> 16;
    if (smooth && qx >= left && qy >= top && qx + 1 <= right && qy + 1 <= bottom) {
        const CWeights w(static_cast<int>((QX >> 8) & 255), static_cast<int>((QY >> 8) & 255));
        const uint8_t* p00 = image.At(qx, qy);
        const uint8_t* p10 = image.At(qx + 1, qy);
        const uint8_t* p01 = image.At(qx, qy + 1);
        const uint8_t* p11 = image.At(qx + 1, qy + 1);
        for (int i = 0; i < image.bytes; i++) out[i] = w.Mix(p00, p10, p01, p11, i);
        if (!mask.base) {
            if (fillAlpha) out[3] = 255;
            return;
        }
        if (!opaque) alpha = out[3];
        maskValue = w.Mix(mask.At(qx, qy), mask.At(qx + 1, qy), mask.At(qx, qy + 1), mask.At(qx + 1, qy + 1), maskByte);
    } else {
        std::memcpy(out, image.At(sx, sy), image.bytes);
        if (!mask.base) {
            if (fillAlpha) out[3] = 255;
            return;
        }
        if (!opaque) alpha = out[3];
        maskValue = mask.At(sx, sy)[maskByte];
    }
    out[3] = static_cast<uint8_t>(alpha * (maskValue + 1) >> 8);
}

CPixels PixelsOf(ISurface& surface)
{
    return {surface.GetLine(0), surface.GetPitch(), surface.GetBytesPerPixel()};
}

}

void CLayer::PrepareCachedImage(const CMatrix2D& world, int32_t dirtyFlags, bool smooth)
{
    if (!image || GetXScale() <= 0 || GetYScale() <= 0 || !GetVisible()) return;
    if (!geometryChanged && !(dirtyFlags & DIRTY_SHAPE)) return;

    const int32_t width = GetWidth(), height = GetHeight();
    if (width <= 0 || height <= 0) {
        destination = CRect();
        cachedImage.reset();
        return;
    }
    // The destination pixels whose centres lie inside the picture's four mapped corners.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const CPointF corners[4] = {world.TransformPoint(0, 0), world.TransformPoint(w, 0), world.TransformPoint(0, h),
        world.TransformPoint(w, h)};
    float minX = corners[0].x, minY = corners[0].y, maxX = minX, maxY = minY;
    for (const CPointF& p : corners) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    destination = CRect(FloorToInt(minX + 0.5f), FloorToInt(minY + 0.5f), FloorToInt(maxX - 0.5f),
        FloorToInt(maxY - 0.5f), false);
    geometryChanged = false;
    if (destination.GetWidth() <= 0 || destination.GetHeight() <= 0) {
        cachedImage.reset();   // shrunk below one pixel: nothing covers a pixel centre
        return;
    }
    // Only moved, and the last copy was whole: it still shows the right pixels.
    if (!clipped && !(dirtyFlags & DIRTY_SHAPE) && cachedImage) return;
    clipped = false;

    const std::shared_ptr<ISurface> usableMask = UsableMask();
    if (!world.HasLinearPart()) {
        if (!HasClip() && !usableMask) {
            cachedImage = image;
            return;
        }
        smooth = false;  // whole-pixel steps: filtering would only blur
    }

    const std::shared_ptr<ISurface> target = renderer ? renderer->GetRenderTarget() : nullptr;
    if (!target) return;
    const int32_t targetWidth = target->GetWidth(), targetHeight = target->GetHeight();
    if (destination.GetRight() < 0 || destination.GetBottom() < 0 || destination.GetX() >= targetWidth ||
        destination.GetY() >= targetHeight) {
        // Nothing to draw; the copy of another shape must not show at this rectangle either.
        clipped = true;
        cachedImage.reset();
        return;
    }
    const CRect whole = destination;
    destination = CRect(std::max(whole.GetX(), 0), std::max(whole.GetY(), 0), std::min(whole.GetRight(), targetWidth - 1),
        std::min(whole.GetBottom(), targetHeight - 1), false);
    clipped = !(destination == whole);

    auto copy = std::make_shared<CSurface>();
    // A picture turned by other than quarter turns (or sheared) leaves corners of its bounding
    // box uncovered; an opaque (24-bit) picture needs an alpha channel then, or those corners
    // would draw black.
    const bool opaque = image->GetPixelBits() == ISurface::BITS_24;
    const bool uncoveredCorners = (world.a != 0 || world.d != 0) && (world.b != 0 || world.c != 0);
    const ISurface::PIXEL_BITS bits =
        usableMask || (opaque && uncoveredCorners) ? ISurface::BITS_32 : image->GetPixelBits();
    cachedImage.reset();
    if (copy->Create(destination.GetWidth(), destination.GetHeight(), bits, 0)) return;

    // The source bounds: the clip rectangle, never reaching past the image.
    int64_t left = 0, top = 0, right = image->GetWidth() - 1, bottom = image->GetHeight() - 1;
    int32_t offsetX = 0, offsetY = 0;
    if (HasClip()) {
        const CRect clip = GetClip();
        offsetX = clip.GetX();
        offsetY = clip.GetY();
        left = std::max<int64_t>(left, clip.GetX());
        top = std::max<int64_t>(top, clip.GetY());
        right = std::min<int64_t>(right, clip.GetRight());
        bottom = std::min<int64_t>(bottom, clip.GetBottom());
    }

    CSurfaceLock imageLock(*image);
    CSurfaceLock copyLock(*copy);
    std::unique_ptr<CSurfaceLock> maskLock;
    if (usableMask) maskLock = std::make_unique<CSurfaceLock>(*usableMask);
    CSampler sampler{left, top, right, bottom, PixelsOf(*image), {}, opaque, smooth,
        opaque && bits == ISurface::BITS_32, copy->GetBytesPerPixel()};
    if (usableMask) sampler.mask = PixelsOf(*usableMask);
    if (!sampler.image.base || (usableMask && !sampler.mask.base)) return;

    // Each destination pixel samples the source where its centre lands (a mirrored or scaled
    // picture then keeps its place and its edge columns; cutting at the target's edge does not
    // shift it).
    const CMatrix2D inv(world, true);
    const CPointF start = inv.TransformPoint(static_cast<float>(destination.GetX()) + 0.5f,
                                             static_cast<float>(destination.GetY()) + 0.5f);
    const int64_t x0 = static_cast<int64_t>((static_cast<double>(start.x) + offsetX) * 65536.0);
    const int64_t y0 = static_cast<int64_t>((static_cast<double>(start.y) + offsetY) * 65536.0);
    const int64_t stepXX = static_cast<int64_t>(inv.a * 65536.0), stepXY = static_cast<int64_t>(inv.c * 65536.0);
    const int64_t stepYX = static_cast<int64_t>(inv.b * 65536.0), stepYY = static_cast<int64_t>(inv.d * 65536.0);
    for (int y = 0; y < copy->GetHeight(); y++) {
        uint8_t* out = copy->GetLine(y);
        int64_t X = x0 + y * stepYX, Y = y0 + y * stepYY;
        for (int x = 0; x < copy->GetWidth(); x++, X += stepXX, Y += stepXY, out += sampler.outBytes)
            sampler.Sample(X, Y, out);
    }
    cachedImage = copy;
}
