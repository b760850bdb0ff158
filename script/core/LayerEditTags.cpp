// The tags that work on an existing layer: lyedit (pixel edits on a private copy of the
// image), lydrag (starts a drag) and lyevent (binds and switches pointer events).
#include <algorithm>
#include <cstring>

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/PixelOps.h"
#include "graphics/Surface.h"
#include "graphics/image/SurfaceManager.h"
#include "script/core/LayerAttributes.h"
#include "script/core/Velmora.h"

namespace {
// Logged through LogTagProblem against the id attribute.
const char* const NO_LAYER = "指定されたレイヤーが見つかりません。";
const char* const NO_SURFACE = "このレイヤーにはサーフェイスがありません。";
const char* const NOT_EDITABLE = "このレイヤーはピクセル操作できません。";
const char* const COPY_FAILED = "このレイヤーの画像を複製できません。";

// A new surface with the pixels of `source`, which the caller has locked; null on failure.
std::shared_ptr<ISurface> CopyPixels(IGraphicsRenderer& renderer, ISurface& source)
{
    std::shared_ptr<ISurface> copy = renderer.CreateSurface();
    // The copy has the source's size and pixel bits; Create returning true means failure.
    if (!copy || copy->Create(source.GetWidth(), source.GetHeight(), source.GetPixelBits(), 0)) return nullptr;
    CSurfaceLock lock(*copy);
    if (!copy->GetLine(0)) return nullptr;
    // Copying the smaller pitch per row keeps either buffer from being overrun.
    const size_t row = static_cast<size_t>(std::min(source.GetPitch(), copy->GetPitch()));
    for (int y = 0; y < source.GetHeight(); y++) std::memcpy(copy->GetLine(y), source.GetLine(y), row);
    // Commit runs while the copy's lock is still held, before it is released on return.
    copy->Commit();
    return copy;
}
}

void CVelmora::TagLyedit(CScriptBlock& block, bool restoring)
{
    // Without a stage the tag does nothing and is not recorded.
    if (!stage) return;
    const std::string& id = block.Get("id");
    std::shared_ptr<ILayer> layer = stage->GetRoot()->Find(id);
    if (!layer) return LogTagProblem(2, block, "id", NO_LAYER);
    std::shared_ptr<ISurface> source = layer->GetSurface();
    if (!source) return LogTagProblem(2, block, "id", NO_SURFACE);
    std::shared_ptr<ISurface> copy;
    {
        CSurfaceLock lock(*source);
        // A null first line means the pixels cannot be reached.
        if (!source->GetLine(0)) return LogTagProblem(2, block, "id", NOT_EDITABLE);
        copy = CopyPixels(*stage->GetRenderer(), *source);
    }
    if (!copy) return LogTagProblem(2, block, "id", COPY_FAILED);
    // The cached image stays as it is for its other users; this layer edits its own copy.
    stage->GetSurfaceManager()->Release(source);
    layer->SetSurface(copy);
    const std::string& mode = block.Get("mode");
    uint32_t color = 0;
    // A malformed colour leaves 0; "negative" ignores the colour. With an unknown mode the layer
    // still gets its private copy, unedited.
    LayerAttributes::ParseColor(block.Get("color"), color);
    if (mode == "negative") NegateColors(*copy);
    else if (mode == "add") AddColor(*copy, color);
    else if (mode == "multiply") MultiplyColor(*copy, color);
    // When restoring, the tag is being replayed, so appending again would duplicate it.
    if (!restoring) layerRecord.Append(id, block);
}

void CVelmora::TagLydrag(CScriptBlock& block, bool)
{
    if (!stage) return;
    std::shared_ptr<ILayer> layer = stage->GetRoot()->Find(block.Get("id"));
    if (!layer) return LogTagProblem(2, block, "id", NO_LAYER);
    // Not recorded, so a restore does not repeat the drag.
    layer->BeginDrag();
}

void CVelmora::TagLyevent(CScriptBlock& block, bool restoring)
{
    if (!stage) return;
    const std::string& id = block.Get("id");
    // dynamic_cast gives null for a layer that is not a CLayerSet, and the tag is then ignored.
    auto* layer = dynamic_cast<CLayerSet*>(stage->GetRoot()->Find(id).get());
    const int kind = LayerAttributes::EventIndex(block.Get("type"));
    // Only the six pointer events are bound here; types such as "push" return silently.
    if (!layer || kind < 0 || kind >= LayerAttributes::POINTER_EVENTS) return;
    const auto type = static_cast<ILayer::EVENT_TYPE>(kind);
    const std::string& mode = block.Get("mode");
    const bool image = layer->GetKind() == CLayerSet::KIND_LAYER;
    if (mode == "init" || mode == "reset") {
        // Click and rollover pass through only with a non-"0" penetration attribute; rollout,
        // dragin, drag and dragout always do.
        const bool penetration = kind > ILayer::EVENT_ROLLOVER || (block.Has("penetration") && block.Get("penetration") != "0");
        // "reset" installs a null handler.
        layer->SetEventHandler(type, mode == "init" ? MakeEventAction(kind, penetration, block) : nullptr);
        // Image layers are also enabled on init and reset; other kinds keep their enabled state.
        if (image) layer->SetEventEnabled(type, true);
    } else if (mode == "enable" || mode == "disable") {
        layer->SetEventEnabled(type, mode == "enable");
    } else {
        // An unknown mode changes nothing and is not recorded.
        return;
    }
    if (!restoring) layerRecord.Append(id, block);
}
