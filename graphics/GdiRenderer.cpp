// The software renderer's back buffer, render-target switch, draws listed during a frame, and
// the screen copy.
#include "graphics/GdiRenderer.h"

#include <cstring>

#include "display/IDisplayObject.h"
#include "graphics/Layer.h"

// Returns true when the window's client size is not positive or Create reports failure, leaving
// the earlier state as it was. On success it drops any offscreen target, forces the next frame to
// be composed whole and forgets the last frame's draws, so nothing is compared against a buffer
// that no longer holds them.
bool CGdiRenderer::Init(IWindow& targetWindow)
{
    int width = 0, height = 0;
    targetWindow.GetClientSize(width, height);
    if (width <= 0 || height <= 0 || Create(width, height, BITS_24, 0)) return true;
    window = &targetWindow;
    target.reset();
    whole = true;
    drawn.clear();
    return false;
}

// EndFrame compares only what is listed between here and its call with `drawn`.
void CGdiRenderer::BeginFrame()
{
    inFrame = true;
    listed.clear();
    clearListed = false;
}

void CGdiRenderer::ClearScreen()
{
    // Outside a frame nothing is listed, so the back buffer is cleared at once.
    if (!inFrame) {
        CSurface::Clear();
        return;
    }
    // Whatever was listed before is wiped out with the screen.
    listed.clear();
    // When this differs from the last frame's clearDrawn, EndFrame composes the whole screen.
    clearListed = true;
}

bool CGdiRenderer::List(ISurface& onto, CDraw&& draw)
{
    // Page draws are taken first, but only between BeginPage and EndPage.
    if (pageListing && &onto == page.get()) {
        pageListed.push_back(std::move(draw));
        return true;
    }
    // False makes the caller blend at once: outside a frame, or onto an offscreen target.
    if (!inFrame || &onto != static_cast<ISurface*>(this)) return false;
    listed.push_back(std::move(draw));
    return true;
}

void CGdiRenderer::DrawImage(ISurface& onto, const std::shared_ptr<ISurface>& image, const CBlitRect& rect,
                             int layerMode, int opacity, uint32_t colorKey, const void* owner, uint64_t version)
{
    // The listed draw holds a shared_ptr to the image, so EndFrame can still blend it later.
    if (List(onto, {owner, version, image, rect, layerMode, opacity, colorKey, nullptr, nullptr, 0, 0})) return;
    Blend(onto, *image, rect, layerMode, opacity, colorKey);
}

void CGdiRenderer::DrawMaskedImage(ISurface& onto, const std::shared_ptr<ISurface>& image,
                                   const std::shared_ptr<ISurface>& mask, const CBlitRect& rect, const void* owner,
                                   uint64_t version)
{
    if (List(onto, {owner, version, image, rect, IDisplayObject::MODE_NORMAL, 255, 0, mask, nullptr, 0, 0})) return;
    BlendMasked(onto, *image, *mask, rect);
}

void CGdiRenderer::DrawRuleImage(ISurface& onto, const std::shared_ptr<ISurface>& image,
                                 const std::shared_ptr<ISurface>& rule, int position, int vague, const CBlitRect& rect,
                                 const void* owner, uint64_t version)
{
    if (List(onto, {owner, version, image, rect, IDisplayObject::MODE_NORMAL, 255, 0, nullptr, rule, position, vague}))
        return;
    BlendRule(onto, *image, *rule, position, vague, rect);
}

std::shared_ptr<ISurface> CGdiRenderer::GetRenderTarget()
{
    if (target) return target;
    // The aliasing constructor shares the renderer's own ownership, so the renderer must already
    // be held by a shared_ptr.
    return std::shared_ptr<ISurface>(shared_from_this(), static_cast<CSurface*>(this));
}

void CGdiRenderer::CopyScreen(const std::shared_ptr<ISurface>& copy)
{
    // During a frame this copies the buffer without the draws listed so far, since those are
    // blended only at EndFrame.
    int width = CSurface::GetWidth(), height = CSurface::GetHeight();
    if (!copy || copy->Create(width, height, BITS_24, 0)) return;
    CSurfaceLock lock(*copy);
    for (int y = 0; y < height; ++y) {
        uint8_t* into = copy->GetLine(y);
        const uint8_t* from = GetLine(y);
        // Each row is copied as 4 bytes per pixel, the stride Compose also uses for BITS_24.
        if (into && from) std::memcpy(into, from, static_cast<size_t>(width) * 4);
    }
}

std::shared_ptr<ILayer> CGdiRenderer::CreateLayer() { return std::make_shared<CLayer>(shared_from_this()); }
