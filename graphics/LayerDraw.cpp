// CLayer::OnDraw: the software draw. The cached image is blended onto the render target, or,
// as the first draw into a fresh offscreen surface, copied there as it is.
#include "graphics/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/Blend.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"

namespace {

bool IsColorFormat(int bits) { return bits == ISurface::BITS_24 || bits == ISurface::BITS_32; }

// Copies the pixels of `rect` from source to destination unchanged; a BITS_24 source becomes
// opaque in a BITS_32 destination, since its fourth byte is no alpha.
void CopyPixels(ISurface& destination, ISurface& source, const CBlitRect& rect)
{
    CSurfaceLock destinationLock(destination);
    CSurfaceLock sourceLock(source);
    const bool makeOpaque =
        source.GetPixelBits() == ISurface::BITS_24 && destination.GetPixelBits() == ISurface::BITS_32;
    for (int y = 0; y < rect.height; y++) {
        uint8_t* d = destination.GetLine(rect.destY + y);
        const uint8_t* s = source.GetLine(rect.sourceY + y);
        if (!d || !s) return;
        d += rect.destX * 4;
        std::memcpy(d, s + rect.sourceX * 4, static_cast<size_t>(rect.width) * 4);
        if (makeOpaque)
            for (int x = 0; x < rect.width; x++) d[x * 4 + 3] = 255;
    }
}

}

void CLayer::OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags)
{
    if (!image || !renderer) return;
    // The blend applies the colour key as it draws: no keyed copy is left to rebuild (a
    // container drawn offscreen would otherwise see this layer as changed every frame).
    ClearDirtyFlags(DIRTY_COLOR_KEY);
    if (DrawThroughMask(world, alpha)) return;
    PrepareCachedImage(world, dirtyFlags, true);
    const std::shared_ptr<ISurface> target = renderer->GetRenderTarget();
    if (!cachedImage || !target) return;
    if (!IsColorFormat(target->GetPixelBits()) || !IsColorFormat(cachedImage->GetPixelBits())) return;
    // The cached image's own size: after a move that kept it, the destination rectangle can
    // differ from it by a rounding pixel.
    CBlitRect rect;
    if (MakeBlitRect(destination.GetX(), destination.GetY(), cachedImage->GetWidth(), cachedImage->GetHeight(),
            target->GetWidth(), target->GetHeight(), rect))
        return;

    if (renderer->GetOffscreenMode() == IGraphicsRenderer::OFFSCREEN_START) {
        // The first picture in a fresh offscreen surface lays down its pixels as they are; what
        // it does not cover is made transparent.
        if (rect.destX != 0 || rect.destY != 0 || rect.width != target->GetWidth() || rect.height != target->GetHeight())
            target->Clear();
        CopyPixels(*target, *cachedImage, rect);
        renderer->SetOffscreenMode(IGraphicsRenderer::OFFSCREEN_FILLING);
        return;
    }
    const int opacity = static_cast<int>(std::floor(std::clamp(alpha, 0.0f, 255.0f) + 0.5f));
    renderer->DrawImage(*target, cachedImage, rect, GetLayerMode(), opacity, static_cast<uint32_t>(GetColorKey()), this,
                        contentVersion);
}

bool CLayer::DrawThroughMask(const CMatrix2D& world, float alpha)
{
    if (!ruleMask || !rule || !MaskFits() || mask->GetPixelBits() != ISurface::BITS_8 || world.HasLinearPart() ||
        HasClip() || GetLayerMode() != MODE_NORMAL || std::floor(std::clamp(alpha, 0.0f, 255.0f) + 0.5f) != 255.0f ||
        renderer->GetOffscreenMode() != IGraphicsRenderer::OFFSCREEN_NONE)
        return false;
    const std::shared_ptr<ISurface> target = renderer->GetRenderTarget();
    if (!target || target->GetPixelBits() != ISurface::BITS_24) return false;
    // Placed as the cached copy would be: the pixel whose centre the image's corner covers.
    const float x = std::floor(world.tx + 0.5f), y = std::floor(world.ty + 0.5f);
    if (std::fabs(x) > (1 << 29) || std::fabs(y) > (1 << 29)) return false;
    destination = CRect(static_cast<int32_t>(x), static_cast<int32_t>(y), image->GetWidth(), image->GetHeight(), true);
    // A later draw the other way makes its copy afresh.
    cachedImage.reset();
    geometryChanged = true;
    CBlitRect rect;
    if (MakeBlitRect(destination.GetX(), destination.GetY(), image->GetWidth(), image->GetHeight(), target->GetWidth(),
            target->GetHeight(), rect))
        return true;
    // The mask is worked out from the rule as the image is blended; its surface is left as it is.
    renderer->DrawRuleImage(*target, image, rule, rulePosition, ruleVague, rect, this, contentVersion);
    return true;
}
