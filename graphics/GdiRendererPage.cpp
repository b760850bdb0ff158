// The software renderer's kept page: a picture off the screen that is drawn again while it is
// shown (the back page under a transition, redrawn each frame while something on it moves).
// Its draws are listed and compared with the last time's as the screen's are, so only the
// area where they differ is drawn into it again; a rule transition over it then draws that
// area and the pixels its step turns instead of the whole screen.
#include <algorithm>

#include "graphics/Blend.h"
#include "graphics/GdiRenderer.h"

namespace {

// The colour a page starts from where nothing hides it: opaque black.
const uint8_t PAGE_BLACK[4] = {0, 0, 0, 255};

}

bool CGdiRenderer::BeginPage(const std::shared_ptr<ISurface>& surface)
{
    pageListing = false;
    if (!inFrame || !partialFrames || !surface || surface.get() == static_cast<ISurface*>(this) ||
        surface->GetPixelBits() != BITS_24)
        return true;
    // A whole frame (pixels edited in place somewhere) draws the whole page too.
    if (surface != page || whole) {
        page = surface;
        pageReady = false;
        pageDrawn.clear();
    }
    pageListed.clear();
    pageListing = true;
    return false;
}

void CGdiRenderer::EndPage()
{
    if (!pageListing) return;
    pageListing = false;
    const int width = page->GetWidth(), height = page->GetHeight();
    // An image named as changed that no page draw shows may be the source of one that does.
    const bool changedElsewhere = std::any_of(changedImages.begin(), changedImages.end(), [&](const ISurface* image) {
        return std::none_of(pageListed.begin(), pageListed.end(), [&](const CDraw& d) { return d.image.get() == image; });
    });
    const bool anew = !pageReady || width != pageWidth || height != pageHeight || changedElsewhere;
    const IWindow::CArea area =
        anew ? IWindow::CArea{0, 0, width, height} : ChangedArea(pageListed, pageDrawn, width, height);
    pageDrawn = std::move(pageListed);
    pageListed.clear();
    pageWidth = width;
    pageHeight = height;
    pageReady = true;
    if (area.width <= 0 || area.height <= 0) return;
    ComposePage(area);
    // Whatever shows the page is drawn again; a rule step draws only this area of it.
    pageChanged = true;
    pageArea = area;
    changedImages.push_back(page.get());
}

void CGdiRenderer::ComposePage(const IWindow::CArea& area)
{
    CSurfaceLock lock(*page);
    if (!page->GetLine(0)) {
        pageReady = false;
        return;
    }
    // As the page drawn whole comes out: from the last draw that hides the area, or on black.
    size_t first = 0;
    if (!ComposeStart(pageDrawn, area, first)) {
        for (int y = area.y; y < area.y + area.height; ++y) {
            uint8_t* row = page->GetLine(y) + area.x * 4;
            for (int x = 0; x < area.width; ++x) std::copy_n(PAGE_BLACK, 4, row + x * 4);
        }
    }
    for (size_t i = first; i < pageDrawn.size(); ++i) {
        const CBlitRect cut = CutToArea(pageDrawn[i].rect, area);
        if (cut.width > 0) DrawListed(*page, pageDrawn[i], cut);
    }
}

void CGdiRenderer::ReleasePageUnlessShown()
{
    if (!page || std::any_of(listed.begin(), listed.end(), [&](const CDraw& d) { return d.image == page; })) return;
    page.reset();
    pageDrawn.clear();
    pageReady = false;
}

bool CGdiRenderer::PageRedrawn(size_t rule, CBlitRect& redraw) const
{
    const CDraw& top = listed[rule];
    if (!pageChanged || top.image != page) return false;
    // The draw puts page pixel (x, y) at (x + shiftX, y + shiftY) on the screen.
    const CBlitRect& r = top.rect;
    const int shiftX = r.destX - r.sourceX, shiftY = r.destY - r.sourceY;
    redraw = CutToArea(r, {pageArea.x + shiftX, pageArea.y + shiftY, pageArea.width, pageArea.height});
    return true;
}
