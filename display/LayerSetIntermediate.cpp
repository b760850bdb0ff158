// Intermediate rendering of a container: its children are drawn once into an offscreen image
// layer made by the renderer, and that layer is drawn in their place until a descendant
// changes. Used for containers whose children should fade or transform as one picture.
#include <cmath>

#include "display/ChangeSignal.h"
#include "display/LayerSet.h"
#include "display/LayerSetIterator.h"
#include "display/Matrix2D.h"
#include "display/Quad.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"

void CLayerSet::SetIntermediateRender(bool on)
{
    if (kind != KIND_CONTAINER) return;
    CChangeSignal::Raise();
    if (!on) {
        intermediate.reset();
        return;
    }
    if (!intermediate && renderer) intermediate = renderer->CreateLayer();
}

void CLayerSet::DrawChildren(const CMatrix2D& world, float alpha)
{
    if (!intermediate) {
        DrawEachChild(world, alpha);
        return;
    }
    if (IntermediateIsStale()) RenderIntermediate();
    if (intermediate->GetSurface()) intermediate->Draw(world, alpha);
}

void CLayerSet::DrawEachChild(const CMatrix2D& world, float alpha)
{
    for (const auto& [name, child] : children[backMode ? backChildren : foreChildren]) {
        CLayerSet* set = backMode ? AsSet(child) : nullptr;
        if (set) set->DrawBack(world, alpha);
        else child->Draw(world, alpha);
    }
}

// Stale when nothing was rendered yet, or any descendant (not this set's own properties,
// which the target's draw applies) is dirty, moved, faded, shown, hidden, added or removed.
bool CLayerSet::IntermediateIsStale()
{
    std::vector<CSeen> seen;
    const bool dirty = LookAtDescendants(seen);
    if (!intermediate->GetSurface() || dirty || seen != intermediateSeen) {
        intermediateSeen = std::move(seen);
        return true;
    }
    return false;
}

bool CLayerSet::LookAtDescendants(std::vector<CSeen>& seen)
{
    bool dirty = false;
    std::shared_ptr<CIterator> it = MakeIterator(backMode);
    it->Next();   // this set's own display object
    while (std::shared_ptr<IDisplayObject> object = it->Next()) {
        dirty = dirty || object->GetDirtyFlags() != 0;
        seen.push_back({object.get(), object->GetLeft(), object->GetTop(), object->GetAlpha(), object->GetVisible()});
    }
    return dirty;
}

void CLayerSet::RenderIntermediate()
{
    std::vector<CQuad> quads;
    CollectChildBounds(quads, CMatrix2D());
    CBoundingBox box;
    std::shared_ptr<ISurface> surface = intermediate->GetSurface();
    if (box.Enclose(quads)) {
        // Nothing to show: drop the old picture rather than showing it stale.
        if (surface) intermediate->SetSurface(nullptr);
        return;
    }
    const int w = static_cast<int>(std::floor(box.maxX - box.minX + 1));
    const int h = static_cast<int>(std::floor(box.maxY - box.minY + 1));
    if (!surface || surface->GetWidth() != w || surface->GetHeight() != h) {
        // A failed re-creation keeps the old target.
        std::shared_ptr<ISurface> fresh = renderer->CreateSurface();
        if (fresh && !fresh->Create(w, h, ISurface::BITS_32, 0)) {
            intermediate->SetSurface(fresh);
            surface = fresh;
        }
        if (!surface) return;
    }
    std::shared_ptr<ISurface> previous = renderer->GetRenderTarget();
    renderer->SetRenderTarget(surface);
    renderer->SetOffscreenMode(IGraphicsRenderer::OFFSCREEN_START);
    CMatrix2D shift;
    shift.Translate(-box.minX, -box.minY);
    DrawEachChild(shift, 255.0f);
    // When no child drew, the target still holds the previous picture: start it empty.
    if (renderer->GetOffscreenMode() == IGraphicsRenderer::OFFSCREEN_START) {
        CSurfaceLock lock(*surface);
        surface->Clear();
    }
    renderer->SetRenderTarget(previous);
    renderer->SetOffscreenMode(IGraphicsRenderer::OFFSCREEN_NONE);
    // The same surface with new pixels: set again, so the target's layer knows its picture
    // changed (its transformed copy is made again, and the screen sees a new draw).
    intermediate->SetSurface(surface);
    intermediate->SetLeft(static_cast<int32_t>(std::floor(box.minX + 0.5f)));
    intermediate->SetTop(static_cast<int32_t>(std::floor(box.minY + 0.5f)));
}
