// The stage's view: game pixels scaled into the window by the smaller factor with letterbox
// bars (or, with side cut, by the larger factor with the overflow cut off), centred.
#include <cmath>

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/PixelOps.h"
#include "graphics/Surface.h"
#include "platform/IWindow.h"

void CStage::CreateSideBars()
{
    sideSurface = renderer->CreateSurface();
    for (std::shared_ptr<ILayer>& bar : sideBars) {
        bar = renderer->CreateLayer();
        if (bar) bar->SetVisible(false);
    }
}

void CStage::UpdateView()
{
    redrawWhole = true;
    const float W = static_cast<float>(renderer->GetWidth());
    const float H = static_cast<float>(renderer->GetHeight());
    const float w = static_cast<float>(gameWidth), h = static_cast<float>(gameHeight);
    const float sx = W / w, sy = H / h;
    view = CMatrix2D();
    viewScale = 1.0f;
    viewOffsetX = viewOffsetY = 0.0f;
    bool bars = false;
    if (sx == 1.0f && sy == 1.0f) {
        for (const std::shared_ptr<ILayer>& bar : sideBars)
            if (bar) bar->SetVisible(false);
        if (viewListener) viewListener(1.0f, 0.0f, 0.0f);
        return;
    }
    float s = sy, inputScale = h / H;
    if ((!sideCut && sx < sy) || (sideCut && sx > sy)) {
        s = sx;
        inputScale = w / W;
        viewOffsetY = (H - h * sx) / 2;
        view.Translate(0, viewOffsetY);
        if (!sideCut) {
            const int barHeight = static_cast<int>(std::floor(viewOffsetY + 0.5f));
            bars = !PlaceSideBars(static_cast<int>(W), barHeight, 0, static_cast<int>(H) - barHeight);
        }
    } else if ((!sideCut && sy < sx) || (sideCut && sx < sy)) {
        viewOffsetX = (W - w * sy) / 2;
        view.Translate(viewOffsetX, 0);
        if (!sideCut) {
            const int barWidth = static_cast<int>(std::floor(viewOffsetX + 0.5f));
            bars = !PlaceSideBars(barWidth, static_cast<int>(H), static_cast<int>(W) - barWidth, 0);
        }
    }
    view.Scale(s, s);
    viewScale = s;
    for (const std::shared_ptr<ILayer>& bar : sideBars)
        if (bar) bar->SetVisible(bars);
    if (bars) FillSideSurface();
    if (viewListener) viewListener(inputScale, viewOffsetX, viewOffsetY);
}

// One surface of w x h serves both bars: the first at the origin, the second at (x2, y2).
// True when there is nothing to show (bars under half a pixel).
bool CStage::PlaceSideBars(int w, int h, int x2, int y2)
{
    if (!sideSurface || w <= 0 || h <= 0 || sideSurface->Create(w, h, ISurface::BITS_24, 0)) return true;
    for (const std::shared_ptr<ILayer>& bar : sideBars) {
        if (bar) bar->SetSurface(sideSurface);
    }
    if (sideBars[0]) {
        sideBars[0]->SetLeft(0);
        sideBars[0]->SetTop(0);
    }
    if (sideBars[1]) {
        sideBars[1]->SetLeft(x2);
        sideBars[1]->SetTop(y2);
    }
    return false;
}

// Opaque black, or the side picture tiled from the top-left corner.
void CStage::FillSideSurface()
{
    if (!sidePicture || TileInto(*sideSurface, *sidePicture)) FillColor(*sideSurface, 0xFF000000u);
}

void CStage::SetSidePicture(std::shared_ptr<ISurface> picture)
{
    sidePicture = std::move(picture);
    UpdateView();
}

void CStage::OnWindowResized(IWindow& window)
{
    if (renderer->Init(window)) return;
    clearFrames = 2;
    UpdateView();
}
