// The end of a software frame: the draws listed onto the screen are compared with the last
// frame's, and only the bounding box of what differs (in its old and its new place) is composed
// again and presented. Inside that box every listed draw is blended again in order, so the
// pixels are those a whole frame would give.
#include <algorithm>
#include <unordered_map>

#include "graphics/Blend.h"
#include "graphics/GdiRenderer.h"
#include "graphics/RuleMask.h"
#include "graphics/ScreenCover.h"

namespace {

// Covered runs shorter than this are composed anyway: skipping them saves less than the calls cost.
const int MINIMUM_COVERED_RUN = 32;

// A growing bounding box of destination rectangles.
struct CBox {
    int left = 0, top = 0, right = 0, bottom = 0;   // right and bottom exclusive
    bool empty = true;

    void Add(const CBlitRect& r)
    {
        if (r.width <= 0 || r.height <= 0) return;
        if (empty) {
            left = r.destX, top = r.destY, right = r.destX + r.width, bottom = r.destY + r.height;
            empty = false;
            return;
        }
        left = std::min(left, r.destX);
        top = std::min(top, r.destY);
        right = std::max(right, r.destX + r.width);
        bottom = std::max(bottom, r.destY + r.height);
    }
};

}

bool CGdiRenderer::CDraw::operator==(const CDraw& other) const
{
    return owner == other.owner && version == other.version && image == other.image &&
           rect.sourceX == other.rect.sourceX && rect.sourceY == other.rect.sourceY && rect.destX == other.rect.destX &&
           rect.destY == other.rect.destY && rect.width == other.rect.width && rect.height == other.rect.height &&
           layerMode == other.layerMode && opacity == other.opacity && colorKey == other.colorKey && mask == other.mask &&
           rule == other.rule && position == other.position && vague == other.vague;
}

IWindow::CArea CGdiRenderer::ChangedArea(const std::vector<CDraw>& now, const std::vector<CDraw>& before, int width,
                                         int height) const
{
    // The last time's draws by owner, in order, so each draw meets its own former self.
    std::unordered_map<const void*, std::vector<size_t>> former;
    for (size_t j = 0; j < before.size(); ++j) former[before[j].owner].push_back(j);
    std::unordered_map<const void*, size_t> taken;
    std::vector<bool> used(before.size(), false);
    CBox box;
    size_t lastKept = 0;
    bool anyKept = false;
    for (const CDraw& draw : now) {
        auto found = former.find(draw.owner);
        size_t& next = taken[draw.owner];
        if (found == former.end() || next >= found->second.size()) {
            box.Add(draw.rect);   // new on the screen
            continue;
        }
        const size_t j = found->second[next++];
        used[j] = true;
        // Kept only when it is the same draw and still above the draws kept before it.
        if (before[j] == draw && !ImageChangedNow(draw) && (!anyKept || j > lastKept)) {
            lastKept = j;
            anyKept = true;
            continue;
        }
        box.Add(before[j].rect);
        box.Add(draw.rect);
    }
    for (size_t j = 0; j < before.size(); ++j)
        if (!used[j]) box.Add(before[j].rect);   // gone from the picture
    if (box.empty) return {};
    const int left = std::max(box.left, 0), top = std::max(box.top, 0);
    const int right = std::min(box.right, width), bottom = std::min(box.bottom, height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

void CGdiRenderer::EndFrame()
{
    const IWindow::CArea screen{0, 0, CSurface::GetWidth(), CSurface::GetHeight()};
    if (!inFrame) {
        // Drawn outside a frame: everything is on the screen already.
        if (window && GetLine(0)) window->PresentArea(GetLine(0), screen.width, screen.height, GetPitch(), screen);
        return;
    }
    inFrame = false;
    const bool composeWhole = whole || !partialFrames || clearListed != clearDrawn || ImageChangedElsewhere();
    const size_t rule = FindRuleDraw();
    bool stepped = false;
    if (rule < listed.size()) {
        const bool composedAnew = PrepareUnder(rule, composeWhole);
        stepped = !composeWhole && !composedAnew && StepRule(rule);
    } else {
        under.reset();   // no transition: the picture under one is not kept
        underDraws.clear();
        underReady = false;
    }
    if (!stepped) {
        const IWindow::CArea area = composeWhole ? screen : ChangedArea(listed, drawn, screen.width, screen.height);
        if (area.width > 0 && area.height > 0) Compose(area);
    }
    ReleasePageUnlessShown();
    drawn = std::move(listed);
    listed.clear();
    changedImages.clear();
    pageChanged = false;
    clearDrawn = clearListed;
    whole = false;
}

CBlitRect CGdiRenderer::CutToArea(const CBlitRect& r, const IWindow::CArea& area)
{
    const int left = std::max(r.destX, area.x), top = std::max(r.destY, area.y);
    const int right = std::min(r.destX + r.width, area.x + area.width);
    const int bottom = std::min(r.destY + r.height, area.y + area.height);
    if (right <= left || bottom <= top) return {};
    return {r.sourceX + left - r.destX, r.sourceY + top - r.destY, left, top, right - left, bottom - top};
}

void CGdiRenderer::DrawListed(ISurface& onto, const CDraw& draw, const CBlitRect& cut)
{
    if (draw.rule) BlendRule(onto, *draw.image, *draw.rule, draw.position, draw.vague, cut);
    else if (draw.mask) BlendMasked(onto, *draw.image, *draw.mask, cut);
    else Blend(onto, *draw.image, cut, draw.layerMode, draw.opacity, draw.colorKey);
}

// Whether a draw hides everything under it inside the area: an opaque picture drawn plainly at
// full opacity over all of it.
bool CGdiRenderer::HidesArea(const CDraw& draw, const IWindow::CArea& area)
{
    const CBlitRect& r = draw.rect;
    return !draw.IsMasked() && draw.layerMode == CLayerMode::NORMAL && draw.opacity >= 255 &&
           draw.image->GetPixelBits() == ISurface::BITS_24 && r.destX <= area.x && r.destY <= area.y &&
           r.destX + r.width >= area.x + area.width && r.destY + r.height >= area.y + area.height;
}

bool CGdiRenderer::ComposeRuleOver(size_t first, const IWindow::CArea& area)
{
    if (first + 1 >= listed.size() || !listed[first + 1].rule) return false;
    const CDraw& under = listed[first];
    const CDraw& top = listed[first + 1];
    const CBlitRect cut = CutToArea(top.rect, area);
    // The rule draw must cover the whole area, so that no part of it shows the picture under it
    // alone; and that picture is drawn by a plain copy (HidesArea holds for it).
    if (cut.destX != area.x || cut.destY != area.y || cut.width != area.width || cut.height != area.height)
        return false;
    const CBlitRect& from = under.rect;
    return !BlendRuleOver(*this, *under.image, from.sourceX - from.destX, from.sourceY - from.destY, *top.image,
        *top.rule, top.position, top.vague, cut);
}

bool CGdiRenderer::ComposeStart(const std::vector<CDraw>& draws, const IWindow::CArea& area, size_t& first)
{
    first = draws.size();
    while (first > 0 && !HidesArea(draws[first - 1], area)) --first;
    if (first == 0) return false;
    --first;
    return true;
}

void CGdiRenderer::Compose(const IWindow::CArea& area)
{
    if (!GetLine(0)) return;
    const size_t rule = FindRuleDraw();
    if (underReady && rule < listed.size() && ComposeOverUnder(rule, area)) return;
    // The area must come out as a whole frame on a cleared screen would: composing starts at
    // the last draw that hides the whole area, or on black where none does (else what moved
    // away or was cleared stayed on the screen, and translucent draws piled up there).
    size_t first = 0;
    const bool clear = !ComposeStart(listed, area, first);
    // A rule transition over one plain picture (the frozen old one) is drawn in a single pass.
    if (!clear && ComposeRuleOver(first, area)) first += 2;
    // The topmost draw through a mask (a rule transition) replaces much of the area whole: what
    // lies under those parts, the frozen old picture, is not composed there at all.
    size_t covering = listed.size();
    for (size_t i = listed.size(); i-- > first;) {
        if (listed[i].IsMasked()) {
            covering = i;
            break;
        }
    }
    CScreenCover cover;
    if (covering < listed.size()) {
        const CDraw& top = listed[covering];
        const CBlitRect cut = CutToArea(top.rect, area);
        if (cut.width > 0 && top.rule)
            cover.BuildFromRule(*top.image, *top.rule, CRuleRows(top.position, top.vague).FullLevel(), cut,
                MINIMUM_COVERED_RUN);
        else if (cut.width > 0)
            cover.Build(*top.image, *top.mask, cut, MINIMUM_COVERED_RUN);
    }
    if (clear) {
        cover.ForEachUncovered(area.x, area.y, area.x + area.width, area.y + area.height, [this](int x, int y, int w, int h) {
            for (int row = y; row < y + h; ++row) std::fill_n(GetLine(row) + x * 4, static_cast<size_t>(w) * 4, uint8_t(0));
        });
    }
    for (size_t i = first; i < listed.size(); ++i) {
        const CDraw& draw = listed[i];
        const CBlitRect cut = CutToArea(draw.rect, area);
        if (cut.width <= 0) continue;
        // A masked draw is never cut into pieces: the masked blends group pixels from the edge
        // of the rectangle they are given.
        if (i < covering && !draw.IsMasked()) {
            cover.ForEachUncovered(cut.destX, cut.destY, cut.destX + cut.width, cut.destY + cut.height,
                [&](int x, int y, int w, int h) {
                    const CBlitRect piece{cut.sourceX + x - cut.destX, cut.sourceY + y - cut.destY, x, y, w, h};
                    Blend(*this, *draw.image, piece, draw.layerMode, draw.opacity, draw.colorKey);
                });
        } else {
            DrawListed(*this, draw, cut);
        }
    }
    if (window) window->PresentArea(GetLine(0), CSurface::GetWidth(), CSurface::GetHeight(), GetPitch(), area);
}
