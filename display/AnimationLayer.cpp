// CAnimationLayer: choosing the frame for the current time, drawing it, and the bookkeeping of
// the frame images taken from the surface manager.
#include "display/AnimationLayer.h"

#include "display/ChangeSignal.h"
#include "display/ISurfaceManager.h"

CAnimationLayer::CAnimationLayer(CClock clock)
    : clock(std::move(clock)), images(std::make_shared<std::vector<std::shared_ptr<ISurface>>>())
{
}

namespace {
const ILayer* FirstFrame(const CAnimationLayer::CFrames& frames)
{
    const auto first = frames.find(0);
    return first == frames.end() ? nullptr : first->second.get();
}
}

int32_t CAnimationLayer::GetWidth() const
{
    const ILayer* first = FirstFrame(frames);
    return first ? first->GetWidth() : CDisplayObject::GetWidth();
}

int32_t CAnimationLayer::GetHeight() const
{
    const ILayer* first = FirstFrame(frames);
    return first ? first->GetHeight() : CDisplayObject::GetHeight();
}

int32_t CAnimationLayer::GetRight() const
{
    const ILayer* first = FirstFrame(frames);
    return first ? first->GetRight() : CDisplayObject::GetRight();
}

int32_t CAnimationLayer::GetBottom() const
{
    const ILayer* first = FirstFrame(frames);
    return first ? first->GetBottom() : CDisplayObject::GetBottom();
}

std::shared_ptr<IDisplayObject> CAnimationLayer::Clone(bool copyValues)
{
    return copyValues ? std::make_shared<CAnimationLayer>(*this) : std::make_shared<CAnimationLayer>(clock);
}

uint32_t CAnimationLayer::GetTimeToChange() const
{
    uint32_t elapsed = (clock ? clock() : 0) - startTime;
    // Past the end marker the sequence runs again from its start (see CurrentFrame).
    for (const auto& [time, layer] : frames) {
        if (layer) continue;
        if (time == 0) return NEVER;   // a loop of no length shows nothing
        elapsed %= time;
        break;
    }
    const auto next = frames.upper_bound(elapsed);
    return next == frames.end() ? NEVER : next->first - elapsed;
}

ILayer* CAnimationLayer::CurrentFrame()
{
    uint32_t elapsed = (clock ? clock() : 0) - startTime;
    ILayer* previous = nullptr;
    for (const auto& [time, layer] : frames) {
        if (time > elapsed) return previous;
        if (layer) {
            previous = layer.get();
            continue;
        }
        // The end marker. A loop of no length would never let the time fall below it: nothing
        // shows then. Otherwise the sequence starts again, skipping every whole loop at once
        // (after a long time away there may be very many).
        if (time == 0) return nullptr;
        startTime += elapsed / time * time;
        return CurrentFrame();   // now within the first loop: ends before this marker
    }
    // Past the last frame's start without an end marker: its time is over.
    return nullptr;
}

void CAnimationLayer::OnUpdate(const CMatrix2D&, float, int32_t)
{
    const ILayer* shown = CurrentFrame();
    if (shown == lastShown) return;
    lastShown = shown;
    // Another picture: the stage draws again, and an offscreen picture holding this is stale.
    AddDirtyFlags(DIRTY_SHAPE);
    CChangeSignal::Raise();
}

void CAnimationLayer::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    ILayer* shown = CurrentFrame();
    lastShown = shown;
    if (shown) shown->Draw(world, alpha);
}

void CAnimationLayer::CollectBounds(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn)
{
    CMatrix2D own(m);
    if (!mIsOwn) ApplyLocalTransform(own);
    for (const auto& [time, layer] : frames)
        if (layer) layer->CollectBounds(out, own, false);
}

void CAnimationLayer::InitFrames(std::shared_ptr<ILayer> layer)
{
    startTime = clock ? clock() : 0;
    frames.clear();
    frames[0] = std::move(layer);
    CChangeSignal::Raise();
}

void CAnimationLayer::AddFrame(uint32_t time, std::shared_ptr<ILayer> layer)
{
    frames[time] = std::move(layer);
    CChangeSignal::Raise();
}

void CAnimationLayer::AdoptImage(std::shared_ptr<ISurface> image)
{
    if (image) images->push_back(std::move(image));
}

void CAnimationLayer::HandImagesBack(ISurfaceManager& manager)
{
    std::vector<std::shared_ptr<ISurface>> taken;
    taken.swap(*images);
    for (const std::shared_ptr<ISurface>& image : taken) manager.Release(image);
}
