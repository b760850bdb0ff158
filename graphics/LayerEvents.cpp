// CLayer pointer handling: hit tests against the image's pixels, the click and hover events of
// the update pass, and dragging.
#include "graphics/Layer.h"

#include <cmath>

#include "display/IPointer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"

namespace {

IPointer* PointerOf(const std::shared_ptr<IGraphicsRenderer>& renderer)
{
    return renderer ? renderer->GetPointer() : nullptr;
}

// The alpha a hit test compares: the top byte of a BITS_32 pixel, 255 for BITS_24 (its fourth
// byte is not alpha and may hold anything), 0 for BITS_8; -1 where there is no readable pixel.
int AlphaAt(ISurface& surface, int x, int y)
{
    if (x < 0 || y < 0 || x >= surface.GetWidth() || y >= surface.GetHeight()) return -1;
    CSurfaceLock lock(surface);
    const uint8_t* line = surface.GetLine(y);
    if (!line) return -1;
    switch (surface.GetPixelBits()) {
    case ISurface::BITS_8: return 0;
    case ISurface::BITS_24: return 255;
    case ISurface::BITS_32: return line[x * 4 + 3];
    }
    return -1;
}

}

bool CLayer::HitTest()
{
    IPointer* pointer = PointerOf(renderer);
    if (!pointer || !image) return false;
    int x = 0, y = 0;
    pointer->GetWindowPosition(x, y);
    // World matrices include the view, so the window position maps straight into the image.
    const CPointF p = inverse.TransformPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    const double px = std::floor(p.x), py = std::floor(p.y);
    if (!(px >= 0 && py >= 0 && px < GetWidth() && py < GetHeight())) return false;
    int ix = static_cast<int>(px), iy = static_cast<int>(py);
    if (HasClip()) {
        ix += GetClip().GetX();
        iy += GetClip().GetY();
    }
    // A clip reaching past the image has no pixels there: not a hit.
    const int alpha = AlphaAt(*image, ix, iy);
    return alpha >= 0 && alpha >= clickableThreshold;
}

void CLayer::OnUpdate(const CMatrix2D&, float, int32_t)
{
    IPointer* pointer = PointerOf(renderer);
    if (!pointer) return;
    if (!draggable && !HasHandler(EVENT_CLICK) && !HasHandler(EVENT_ROLLOVER) && !HasHandler(EVENT_ROLLOUT)) return;
    const bool hit = HitTest();
    const bool pressed = pointer->IsButtonPressed();
    // A draggable layer turns a press into a drag, never into a click.
    if (hit && !draggable && pressed) Fire(EVENT_CLICK);
    if (hit && !wasOver) Fire(EVENT_ROLLOVER);
    if (!hit && wasOver) Fire(EVENT_ROLLOUT);
    if (draggable) {
        if (!(dragStartPointer == CPoint(-1, -1))) Drag();
        else if (hit && pressed) BeginDrag();
    }
    wasOver = hit;
}

void CLayer::Drag()
{
    IPointer* pointer = PointerOf(renderer);
    int gx = 0, gy = 0;
    pointer->GetGamePosition(gx, gy);
    SetLeft(dragStartPosition.GetX() + gx - dragStartPointer.GetX());
    SetTop(dragStartPosition.GetY() + gy - dragStartPointer.GetY());
    // Recomposed from the parent rather than shifted in place, so a scaled or rotated layer
    // lands exactly under the pointer in this very frame (and hit tests follow it).
    RecomputeWorldMatrix();
    if (!pointer->IsButtonDown()) {
        Fire(EVENT_DRAGOUT);
        dragStartPointer = CPoint(-1, -1);
    } else {
        Fire(EVENT_DRAG);
    }
}

void CLayer::BeginDrag()
{
    IPointer* pointer = PointerOf(renderer);
    if (!draggable || !pointer) return;
    Fire(EVENT_DRAGIN);
    int gx = 0, gy = 0;
    pointer->GetGamePosition(gx, gy);
    dragStartPointer = CPoint(gx, gy);
    dragStartPosition = CPoint(GetLeft(), GetTop());
}
