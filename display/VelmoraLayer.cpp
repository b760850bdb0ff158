// CVelmoraLayer: single pages, event switches through containers, busy query, drag
// suspension, subtree paths, handing images back on destruction and advancing an attachment.
#include "display/VelmoraLayer.h"

#include "display/ILayerAttachment.h"
#include "display/ISurfaceManager.h"

#include <initializer_list>

#include "display/AnimationLayer.h"
#include "display/TweenRegistry.h"

namespace {

void CollectTree(const std::string& name, const std::shared_ptr<ILayer>& layer, CVelmoraLayer::CNamedLayers& out)
{
    out[name] = layer;
    auto* set = dynamic_cast<CLayerSet*>(layer.get());
    if (!set || set->GetKind() != CLayerSet::KIND_CONTAINER) return;
    for (const auto& [childName, child] : set->GetBackChildren()) CollectTree(name + "." + childName, child, out);
}

}

CVelmoraLayer::CVelmoraLayer(std::shared_ptr<IGraphicsRenderer> renderer, std::shared_ptr<ISurfaceManager> surfaces)
    : CLayerSet(std::move(renderer)), surfaces(std::move(surfaces))
{
}

CVelmoraLayer::CVelmoraLayer(std::shared_ptr<IGraphicsRenderer> renderer, KIND kind, std::shared_ptr<IDisplayObject> object,
                             std::shared_ptr<ISurfaceManager> surfaces)
    : CLayerSet(std::move(renderer), kind, std::move(object)), surfaces(std::move(surfaces))
{
}

// The image of each page goes back to the manager. A back page copied from the fore page shares
// its image, which was obtained once, so it is handed back once.
CVelmoraLayer::~CVelmoraLayer()
{
    ClearTweens();
    if (!surfaces) return;
    if (kind == KIND_OBJECT) HandAnimationImagesBack();
    if (kind != KIND_LAYER) return;
    std::shared_ptr<ISurface> fore = content[foreDisplay] ? content[foreDisplay]->GetSurface() : nullptr;
    if (fore) surfaces->Release(fore);
    if (backDisplay == foreDisplay || !content[backDisplay]) return;
    std::shared_ptr<ISurface> back = content[backDisplay]->GetSurface();
    if (back && back != fore) surfaces->Release(back);
}

// An animation's pages share one list of the frame images, which empties as it hands them back.
void CVelmoraLayer::HandAnimationImagesBack()
{
    for (int32_t page : {foreDisplay, backDisplay})
        if (auto* animation = dynamic_cast<CAnimationLayer*>(display[page].get())) animation->HandImagesBack(*surfaces);
}

std::shared_ptr<CLayerSet> CVelmoraLayer::NewSet() const
{
    return std::make_shared<CVelmoraLayer>(renderer, kind, nullptr, surfaces);
}

std::shared_ptr<IDisplayObject> CVelmoraLayer::Clone(bool copyValues)
{
    std::shared_ptr<IDisplayObject> copy = CLayerSet::Clone(copyValues);
    if (copyValues) {
        auto layer = std::dynamic_pointer_cast<CVelmoraLayer>(copy);
        layer->alphaThreshold = alphaThreshold;
        layer->singlePage = singlePage;
        layer->dragSuspended[0] = dragSuspended[0];
        layer->dragSuspended[1] = dragSuspended[1];
        // The copy shares images it never obtained from the manager: only the original hands
        // them back.
        layer->surfaces = nullptr;
    }
    return copy;
}

std::shared_ptr<IDisplayObject> CVelmoraLayer::MakeBackDisplay()
{
    if (singlePage) return display[foreDisplay];
    const bool separating = backDisplay == foreDisplay;
    std::shared_ptr<IDisplayObject> back = CLayerSet::MakeBackDisplay();
    // The back page's copy of a suspended layer is suspended as well.
    if (separating) dragSuspended[backDisplay] = dragSuspended[foreDisplay];
    return back;
}

void CVelmoraLayer::Update(const CMatrix2D& parent, float parentAlpha)
{
    // The image is set again even when it is the same object: its pixels changed in place.
    if (attachment && attachment->Update()) SetSurface(attachment->GetSurface());
    CLayerSet::Update(parent, parentAlpha);
}

bool CVelmoraLayer::IsAttachmentBusy() const
{
    return attachment && attachment->IsBusy();
}

void CVelmoraLayer::SetEventEnabled(EVENT_TYPE type, bool enabled)
{
    if (kind != KIND_CONTAINER) {
        CLayerSet::SetEventEnabled(type, enabled);
        return;
    }
    for (const auto& entry : children[foreChildren]) entry.second->SetEventEnabled(type, enabled);
    if (backChildren == foreChildren) return;
    for (const auto& entry : children[backChildren]) entry.second->SetEventEnabled(type, enabled);
}

void CVelmoraLayer::CollectNamed(const std::string& path, CNamedLayers& out, const std::string& prefix)
{
    if (std::shared_ptr<ILayer> layer = Find(path)) CollectTree(prefix + path, layer, out);
}

void CVelmoraLayer::ClearTweens()
{
    std::set<int32_t> ids;
    ids.swap(tweens);
    for (int32_t id : ids) StopTween(id);
}

void CVelmoraLayer::FinishTweens()
{
    // Taken out first: a completion may start new tweens on this layer, which stay.
    std::set<int32_t> ids;
    ids.swap(tweens);
    for (int32_t id : ids) CompleteTween(id);
}

bool CVelmoraLayer::IsBusy() const
{
    return IsBusy(IsTweenActive);
}

bool CVelmoraLayer::IsBusy(const CTweenQuery& isTweenActive) const
{
    if (!GetBackDisplay()->GetVisible()) return false;
    for (int32_t id : tweens)
        if (isTweenActive(id)) return true;
    if (kind != KIND_CONTAINER) return false;
    for (const auto& entry : children[backChildren]) {
        auto* child = dynamic_cast<const CVelmoraLayer*>(entry.second.get());
        if (child && child->IsBusy(isTweenActive)) return true;
    }
    return false;
}

void CVelmoraLayer::SuspendDrag(bool suspend)
{
    if (kind == KIND_CONTAINER) {
        for (const auto& entry : children[backChildren])
            if (auto* child = dynamic_cast<CVelmoraLayer*>(entry.second.get())) child->SuspendDrag(suspend);
        return;
    }
    if (kind != KIND_LAYER) return;
    for (int32_t page : {foreDisplay, backDisplay}) {
        ILayer* layer = content[page].get();
        if (suspend && layer && layer->IsDraggable()) {
            dragSuspended[page] = true;
            layer->SetDraggable(false);
        } else if (!suspend && dragSuspended[page]) {
            dragSuspended[page] = false;
            if (layer) layer->SetDraggable(true);
        }
        if (backDisplay == foreDisplay) break;
    }
}
