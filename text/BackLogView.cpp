// CBackLog's stack view: every page one under the other, laid out when first shown after a
// bind with the newest page in view; each frame only the pages that meet the visible area
// have a text layer, so a long backlog costs what the screen shows.
#include <algorithm>

#include "display/Quad.h"
#include "text/BackLog.h"

bool CBackLog::PrepareBind()
{
    ReleaseShown();
    return pages.empty();
}

void CBackLog::SetMargins(int32_t top, int32_t middle, int32_t bottom)
{
    marginTop = top;
    marginMiddle = middle;
    marginBottom = bottom;
}

void CBackLog::ReleaseShown()
{
    for (CPage& page : pages) page.layer.reset();
    firstShown = lastShown = -1;
    scrollLimit = 0;
}

void CBackLog::ShowPage(int32_t index)
{
    CPage& page = pages[static_cast<size_t>(index)];
    page.layer = layerFactory ? layerFactory() : nullptr;
    if (!page.layer) return;
    RenderPage(*page.layer, static_cast<size_t>(index), pageFonts[static_cast<size_t>(index)],
               pageTags[static_cast<size_t>(index)], true);
    page.layer->SetTop(page.offset);
}

void CBackLog::HidePage(int32_t index)
{
    pages[static_cast<size_t>(index)].layer.reset();
}

// The window's game area in this object's own coordinates.
CBoundingBox CBackLog::VisibleArea(const CMatrix2D& world) const
{
    CBoundingBox box;
    if (!viewArea) return box;
    const CRect r = viewArea();
    const CMatrix2D inverse(world, true);
    const float x0 = static_cast<float>(r.GetX()), y0 = static_cast<float>(r.GetY());
    const float x1 = x0 + static_cast<float>(r.GetWidth()), y1 = y0 + static_cast<float>(r.GetHeight());
    CQuad quad{{inverse.TransformPoint(x0, y0), inverse.TransformPoint(x1, y0), inverse.TransformPoint(x1, y1),
                inverse.TransformPoint(x0, y1)}};
    box.Enclose({quad});
    return box;
}

bool CBackLog::Intersects(int32_t index, const CBoundingBox& area) const
{
    const CPage& page = pages[static_cast<size_t>(index)];
    const float top = static_cast<float>(page.offset), bottom = top + static_cast<float>(page.Height());
    const float right = static_cast<float>(page.right - page.left);
    return top < area.maxY && bottom > area.minY && 0 < area.maxX && right > area.minX;
}

// Offsets for every page, the newest shown, and the view scrolled so that it is in sight.
void CBackLog::LayOutStack()
{
    int32_t y = marginTop;
    for (CPage& page : pages) {
        page.offset = y;
        y += page.Height() + marginMiddle;
    }
    y += marginBottom;
    firstShown = lastShown = static_cast<int32_t>(pages.size()) - 1;
    ShowPage(lastShown);
    const CBoundingBox area = VisibleArea(GetWorldMatrix());
    scrollLimit = static_cast<int32_t>(area.maxY - area.minY) - y;
    SetTop(scrollLimit);
    RecomputeWorldMatrix();
}

void CBackLog::OnUpdate(const CMatrix2D&, float alpha, int32_t)
{
    if (pageLayer) return;   // page mode shows its pages in a message layer
    if (firstShown < 0) {
        if (pages.empty()) return;
        LayOutStack();
    }
    const CMatrix2D& world = GetWorldMatrix();
    const CBoundingBox area = VisibleArea(world);
    while (firstShown != lastShown && !Intersects(firstShown, area)) HidePage(firstShown++);
    while (lastShown != firstShown && !Intersects(lastShown, area)) HidePage(lastShown--);
    if (firstShown == lastShown && !Intersects(firstShown, area)) {
        const int32_t count = static_cast<int32_t>(pages.size());
        int32_t found = 0;
        while (found < count && !Intersects(found, area)) ++found;
        if (found < count) {
            HidePage(firstShown);
            firstShown = lastShown = found;
            ShowPage(found);
        }
    }
    while (firstShown > 0 && Intersects(firstShown - 1, area)) ShowPage(--firstShown);
    while (lastShown + 1 < static_cast<int32_t>(pages.size()) && Intersects(lastShown + 1, area)) ShowPage(++lastShown);
    for (int32_t k = firstShown; k <= lastShown; ++k)
        if (const auto& layer = pages[static_cast<size_t>(k)].layer) layer->Update(world, alpha);
}

void CBackLog::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    if (pageLayer || firstShown < 0) return;
    for (int32_t k = firstShown; k <= lastShown; ++k)
        if (const auto& layer = pages[static_cast<size_t>(k)].layer) layer->Draw(world, alpha);
}
