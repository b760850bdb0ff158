// Atlas pages for glyphs: shelf allocation and the count of bytes the pages take.
#include "text/FontRenderer.h"

#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"

namespace {
// Never decreases: pages live as long as the glyphs cached on them, which is the whole run.
int64_t fontTextureBytes = 0;
}

int64_t CFontRenderer::GetFontTextureBytes()
{
    return fontTextureBytes;
}

CFontRenderer::CAtlas::CAtlas(std::shared_ptr<IGraphicsRenderer> renderer, int width, int height)
    : renderer(std::move(renderer)), pageWidth(width), pageHeight(height)
{
    NewPage();
}

bool CFontRenderer::CAtlas::NewPage()
{
    std::shared_ptr<ISurface> surface = renderer ? renderer->CreateSurface() : nullptr;
    if (!surface || surface->Create(pageWidth, pageHeight, ISurface::BITS_32, 0)) return true;
    {
        CSurfaceLock lock(*surface);
        surface->Clear();
    }
    page = std::move(surface);
    fontTextureBytes += int64_t{pageWidth} * pageHeight * 4;
    return false;
}

CFontRenderer::CClippedSurface CFontRenderer::CAtlas::Allocate(int w, int h)
{
    // A glyph larger than a page fits on none of them.
    if (w <= 0 || h <= 0 || w > pageWidth || h > pageHeight) return {};
    if (cursorX + w > pageWidth) {
        cursorX = 0;
        shelfTop += shelfHeight + 1;
        shelfHeight = 0;
    }
    if (!page || shelfTop + h > pageHeight) {
        if (NewPage()) return {};
        cursorX = 0;
        shelfTop = 0;
    }
    shelfHeight = std::max(shelfHeight, h);
    CClippedSurface result{page, CRect(cursorX, shelfTop, w, h)};
    cursorX += w + 1;
    return result;
}
