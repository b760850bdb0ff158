// The software renderer under a rule transition: the picture below the transition (the frozen
// old tree) is composed once into `under` and kept while its draws stay the same, so a frame is
// one pass over the two kept pictures; a frame that only moves the sweep redraws just the
// pixels whose mask byte changes, which is all a still transition needs.
#include <algorithm>
#include <vector>

#include "graphics/Blend.h"
#include "graphics/GdiRenderer.h"

namespace {

// Two rule draws of the same picture that differ only in the sweep's position (the layer's
// version moves with every new position too).
bool SameButPosition(const CGdiRenderer::CDraw& a, const CGdiRenderer::CDraw& b)
{
    CGdiRenderer::CDraw moved = b;
    moved.position = a.position;
    moved.version = a.version;
    return a.rule && moved == a;
}

bool Overlap(const CBlitRect& a, const CBlitRect& b)
{
    return a.destX < b.destX + b.width && b.destX < a.destX + a.width && a.destY < b.destY + b.height &&
           b.destY < a.destY + a.height;
}

}

bool CGdiRenderer::ImageChangedNow(const CDraw& draw) const
{
    return std::find(changedImages.begin(), changedImages.end(), draw.image.get()) != changedImages.end();
}

bool CGdiRenderer::ImageChangedElsewhere() const
{
    for (const ISurface* image : changedImages) {
        const bool listedNow = std::any_of(listed.begin(), listed.end(), [&](const CDraw& d) { return d.image.get() == image; });
        if (!listedNow) return true;
    }
    return false;
}

size_t CGdiRenderer::FindRuleDraw() const
{
    for (size_t i = listed.size(); i-- > 0;)
        if (listed[i].rule) return listed[i].image->GetPixelBits() == BITS_24 ? i : listed.size();
    return listed.size();
}

bool CGdiRenderer::PrepareUnder(size_t rule, bool composeWhole)
{
    const int width = CSurface::GetWidth(), height = CSurface::GetHeight();
    const bool kept = underReady && !composeWhole && under->GetWidth() == width && under->GetHeight() == height &&
                      underDraws.size() == rule && std::equal(underDraws.begin(), underDraws.end(), listed.begin()) &&
                      std::none_of(listed.begin(), listed.begin() + rule, [&](const CDraw& d) { return ImageChangedNow(d); });
    if (kept) return false;
    underReady = false;
    underDraws.clear();
    if (!under) under = std::make_shared<CSurface>();
    if ((under->GetWidth() != width || under->GetHeight() != height) && under->Create(width, height, BITS_24, 0)) {
        under.reset();
        return true;
    }
    // As a whole frame composes them: from the last draw that hides the screen, or on black.
    const IWindow::CArea screen{0, 0, width, height};
    size_t first = rule;
    while (first > 0 && !HidesArea(listed[first - 1], screen)) --first;
    CSurfaceLock lock(*under);
    if (first == 0) {
        for (int y = 0; y < height; ++y) std::fill_n(under->GetLine(y), static_cast<size_t>(width) * 4, uint8_t(0));
    } else {
        --first;
    }
    for (size_t i = first; i < rule; ++i) {
        const CBlitRect cut = CutToArea(listed[i].rect, screen);
        if (cut.width > 0) DrawListed(*under, listed[i], cut);
    }
    underDraws.assign(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(rule));
    underReady = true;
    return true;
}

bool CGdiRenderer::ComposeOverUnder(size_t rule, const IWindow::CArea& area)
{
    const CDraw& top = listed[rule];
    const CBlitRect cut = CutToArea(top.rect, area);
    if (cut.destX != area.x || cut.destY != area.y || cut.width != area.width || cut.height != area.height) return false;
    if (BlendRuleOver(*this, *under, 0, 0, *top.image, *top.rule, top.position, top.vague, cut)) return false;
    for (size_t i = rule + 1; i < listed.size(); ++i) {
        const CBlitRect piece = CutToArea(listed[i].rect, area);
        if (piece.width > 0) DrawListed(*this, listed[i], piece);
    }
    if (window) window->PresentArea(GetLine(0), CSurface::GetWidth(), CSurface::GetHeight(), GetPitch(), area);
    return true;
}

bool CGdiRenderer::StepRule(size_t rule)
{
    if (!underReady || drawn.size() != listed.size() || !GetLine(0)) return false;
    const CDraw& top = listed[rule];
    // The part of the transition's picture drawn anew (a kept page): drawn again whole.
    CBlitRect redraw;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (ImageChangedNow(listed[i]) && !(i == rule && PageRedrawn(rule, redraw))) return false;
        if (i == rule ? !SameButPosition(drawn[i], top) : !(drawn[i] == listed[i])) return false;
        if (i > rule && Overlap(listed[i].rect, top.rect)) return false;
    }
    std::vector<CBlitRect> changed;
    if (BlendRuleStep(*this, *under, 0, 0, *top.image, *top.rule, drawn[rule].position, top.position, top.vague, top.rect,
            changed, redraw))
        return false;
    if (!window || changed.empty()) return true;
    std::vector<IWindow::CArea> areas;
    for (const CBlitRect& box : changed) areas.push_back({box.destX, box.destY, box.width, box.height});
    window->PresentAreas(GetLine(0), CSurface::GetWidth(), CSurface::GetHeight(), GetPitch(), areas);
    return true;
}
