// CLayerSet's ILayer face: an image-layer holder answers from the fore page's layer and
// applies changes to both pages' layers; other kinds have no content.
#include "display/LayerSet.h"

// Calls f on the fore page's layer, then on the back page's layer only when the pages hold
// separate display objects, so a layer shared by both pages gets one call, not two. Containers and
// object holders have no content, so nothing is called and setters do nothing.
template <class F> void CLayerSet::ForEachContent(F f)
{
    if (content[foreDisplay]) f(*content[foreDisplay]);
    if (backDisplay != foreDisplay && content[backDisplay]) f(*content[backDisplay]);
}

std::shared_ptr<ISurface> CLayerSet::GetSurface() const
{
    // Only the fore page's layer is read, so a change made straight on the back page's layer (the
    // one MakeBackDisplay returns) does not show here until Commit.
    return ForeContent() ? ForeContent()->GetSurface() : nullptr;
}

std::shared_ptr<ISurface> CLayerSet::GetMask() const { return ForeContent() ? ForeContent()->GetMask() : nullptr; }
int32_t CLayerSet::GetColorKey() const { return ForeContent() ? ForeContent()->GetColorKey() : 0; }

int32_t CLayerSet::GetClickableThreshold() const
{
    return ForeContent() ? ForeContent()->GetClickableThreshold() : 0;
}

// The && short-circuits, so a set without content answers false without calling anything.
bool CLayerSet::IsDraggable() const { return ForeContent() && ForeContent()->IsDraggable(); }

ILayer::CCallback CLayerSet::GetEventHandler(EVENT_TYPE type) const
{
    return ForeContent() ? ForeContent()->GetEventHandler(type) : CCallback();
}

bool CLayerSet::IsEventEnabled(EVENT_TYPE type) const { return ForeContent() && ForeContent()->IsEventEnabled(type); }

// Both pages' layers are handed the same shared_ptr, so each refers to one surface object rather
// than a copy.
void CLayerSet::SetSurface(std::shared_ptr<ISurface> surface)
{
    ForEachContent([&surface](ILayer& layer) { layer.SetSurface(surface); });
}

void CLayerSet::SetMask(std::shared_ptr<ISurface> surface)
{
    ForEachContent([&surface](ILayer& layer) { layer.SetMask(surface); });
}

void CLayerSet::SetColorKey(int32_t key) { ForEachContent([key](ILayer& layer) { layer.SetColorKey(key); }); }

void CLayerSet::SetClickableThreshold(int32_t threshold)
{
    ForEachContent([threshold](ILayer& layer) { layer.SetClickableThreshold(threshold); });
}

void CLayerSet::SetDraggable(bool draggable)
{
    ForEachContent([draggable](ILayer& layer) { layer.SetDraggable(draggable); });
}

void CLayerSet::SetEventHandler(EVENT_TYPE type, CCallback handler)
{
    ForEachContent([type, &handler](ILayer& layer) { layer.SetEventHandler(type, handler); });
}

void CLayerSet::SetEventEnabled(EVENT_TYPE type, bool enabled)
{
    ForEachContent([type, enabled](ILayer& layer) { layer.SetEventEnabled(type, enabled); });
}

// When the pages are separate, the drag starts on the back page's layer too.
void CLayerSet::BeginDrag() { ForEachContent([](ILayer& layer) { layer.BeginDrag(); }); }
