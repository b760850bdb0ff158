// The layer tween tags: lytween animates one property of a layer (or of a message layer),
// lytweendel ends a layer's tweens, tweenset and /tweenset gather tweens into a queue that runs
// them one after another.
#include <cstdlib>

#include "base/Charset.h"
#include "display/Stage.h"
#include "display/TweenQueue.h"
#include "display/TweenRegistry.h"
#include "display/VelmoraLayer.h"
#include "script/core/Caret.h"
#include "script/core/TweenRecord.h"
#include "script/core/Velmora.h"

namespace {

using CPropertySetter = void (IDisplayObject::*)(int32_t);

// The properties a tween may drive, by the name of the param attribute.
CPropertySetter FindSetter(const std::string& param)
{
    static const std::pair<const char*, CPropertySetter> setters[] = {
        {"left", &IDisplayObject::SetLeft},     {"top", &IDisplayObject::SetTop},
        {"alpha", &IDisplayObject::SetAlpha},   {"xscale", &IDisplayObject::SetXScale},
        {"yscale", &IDisplayObject::SetYScale}, {"rotate", &IDisplayObject::SetRotate},
    };
    for (const auto& [name, setter] : setters)
        if (param == name) return setter;
    return nullptr;
}

// Percent to 16.16 fixed point, in integer steps (100 is 65536, 150 is 98304).
int32_t PercentToFixed(int32_t v)
{
    const int64_t fixed = static_cast<int64_t>(v / 100) * 65536 + static_cast<int64_t>(v % 100) * 65536 / 100;
    return static_cast<int32_t>(fixed);
}

int Number(const CScriptBlock& block, const char* name)
{
    return std::atoi(block.Get(name).c_str());
}

// Present and not "0".
bool Flag(const CScriptBlock& block, const char* name)
{
    return block.Has(name) && block.Get(name) != "0";
}

// The message layer name of a "~name" target, or nothing.
bool IsMessageLayerPath(const std::string& id, std::string& name)
{
    if (id.empty() || id[0] != '~') return false;
    name = id.substr(1);
    return true;
}

// The layer at a tween path: a path on the root, "!" for the root itself.
std::shared_ptr<CVelmoraLayer> FindLayer(CStage& stage, const std::string& id)
{
    std::shared_ptr<ILayer> found = stage.GetRoot()->Find(id);
    if (!found && id == "!") return stage.GetRoot();
    return std::dynamic_pointer_cast<CVelmoraLayer>(found);
}

}

void CVelmora::RegisterTweenTags()
{
    tags["lytween"] = &CVelmora::TagLyTween;
    tags["lytweendel"] = &CVelmora::TagLyTweenDel;
    tags["tweenset"] = &CVelmora::TagTweenSet;
    tags["/tweenset"] = &CVelmora::TagTweenSetEnd;
}

void CVelmora::ResetTweens()
{
    // The running transition ends showing its back page.
    if (effectTween != 0) CompleteTween(effectTween);
    effectTween = 0;
    openQueue.reset();   // its members never run, and never run their completions
    queuedPaths.clear();
    queuedSync = false;
    if (stage) stage->StopMessageLayerTweens();
}

void CVelmora::TagLyTween(CScriptBlock& block, bool restoring)
{
    const CPropertySetter property = FindSetter(block.Get("param"));
    if (!property) return;
    const std::string& id = block.Get("id");
    std::shared_ptr<CVelmoraLayer> layer = stage ? FindLayer(*stage, id) : nullptr;
    std::shared_ptr<IDisplayObject> target = layer;
    std::string messageLayer;
    if (!target && stage && IsMessageLayerPath(id, messageLayer)) {
        auto entry = stage->GetMessageLayers().find(messageLayer);
        if (entry != stage->GetMessageLayers().end()) target = entry->second.layer;
    }
    if (!target) {
        Log(2, "%s(%d): [%s id=\"%s\"] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(), id.c_str(),
            CCharset::Literal("指定されたレイヤーが見つかりません。", charset));
        return;
    }

    int32_t from = Number(block, "from"), to = Number(block, "to");
    if (property == &IDisplayObject::SetXScale || property == &IDisplayObject::SetYScale) {
        from = PercentToFixed(from);
        to = PercentToFixed(to);
    }
    const int32_t duration = block.Has("time") ? Number(block, "time") : Number(block, "msec");
    // The tween drives the object only while it exists: a deleted layer is left alone.
    std::weak_ptr<IDisplayObject> driven = target;
    auto setter = [driven, property](int32_t v) {
        if (std::shared_ptr<IDisplayObject> object = driven.lock()) (object.get()->*property)(v);
    };
    auto tween = std::make_unique<TTween<int32_t>>(setter, from, to, duration, Number(block, "delay"));
    if (!openQueue) setter(from);
    tween->SetEase(Easing::FindEase(block.Get("ease")));
    if (block.Has("loop")) tween->SetLoopCount(Number(block, "loop"));
    else if (block.Has("repeat")) tween->SetLoopCount(Number(block, "repeat"));
    else if (block.Has("yoyo")) tween->SetYoyoCount(Number(block, "yoyo"));
    const bool sync = Flag(block, "sync");
    tween->SetCompletion(MakeTweenCompletion(block, restoring));

    if (openQueue) {
        openQueue->Push(std::move(tween));
        queuedPaths.insert(id);
        // The wait begins when the queue does, at /tweenset: here it would never end.
        queuedSync |= sync;
    } else {
        const int32_t tweenId = RegisterTween(std::move(tween));
        if (layer) layer->AddTween(tweenId);
        else stage->GetMessageLayerTweens()[messageLayer].insert(tweenId);
        if (sync) SetStatus(WAIT);
    }
    if (!restoring && layer) RecordTween(id, block);
}

// A loaded game shows the tween again: an endless or deleting tween as its own block, a finite
// one as the lyprop of the value it ends at.
void CVelmora::RecordTween(const std::string& id, const CScriptBlock& block)
{
    const int32_t loops = block.Has("loop") ? Number(block, "loop") : block.Has("repeat") ? Number(block, "repeat") : 0;
    const int32_t yoyos = block.Has("loop") || block.Has("repeat") || !block.Has("yoyo") ? 0 : Number(block, "yoyo");
    // Counts below -1 run without end, as -1 does.
    const CTweenRecord record = MakeTweenRecord(block, loops < 0 ? -1 : loops, yoyos < 0 ? -1 : yoyos, Flag(block, "delete"));
    if (record.restart) layerRecord.Append(id, record.block);
    else layerRecord.MergeProperties(id, record.block);
}

// The first that applies: the end of a sync wait, deleting the layer, or the event action of
// file, label or handler.
std::function<void()> CVelmora::MakeTweenCompletion(const CScriptBlock& block, bool restoring)
{
    if (Flag(block, "sync")) {
        return [this] {
            // Straight to RUN: none of what SetStatus does on the way.
            caret->previousStatus = caret->status;
            caret->status = RUN;
        };
    }
    if (Flag(block, "delete")) {
        return [this, block, restoring] {
            CScriptBlock copy = block;
            TagLydel(copy, restoring);
        };
    }
    if (block.Has("file") || block.Has("label") || block.Has("handler"))
        return [this, block] { DispatchEvent(0, true, block); };
    return nullptr;
}

void CVelmora::TagLyTweenDel(CScriptBlock& block, bool restoring)
{
    if (!stage) return;
    const std::string& id = block.Get("id");
    std::string messageLayer;
    if (std::shared_ptr<CVelmoraLayer> layer = FindLayer(*stage, id)) {
        layer->FinishTweens();
    } else if (IsMessageLayerPath(id, messageLayer)) {
        auto& sets = stage->GetMessageLayerTweens();
        auto entry = sets.find(messageLayer);
        // A copy: completions may start tweens on the same message layer.
        if (entry != sets.end())
            for (int32_t tweenId : std::set<int32_t>(entry->second)) CompleteTween(tweenId);
    }
    if (!restoring) layerRecord.RemoveTag(id, "lytween");
}

void CVelmora::TagTweenSet(CScriptBlock&, bool)
{
    if (!openQueue) openQueue = std::make_unique<CTweenQueue>();
}

void CVelmora::TagTweenSetEnd(CScriptBlock&, bool)
{
    if (!openQueue) return;
    const int32_t tweenId = RegisterTween(std::move(openQueue));
    openQueue.reset();
    for (const std::string& path : queuedPaths) {
        std::string messageLayer;
        if (std::shared_ptr<CVelmoraLayer> layer = stage ? FindLayer(*stage, path) : nullptr) {
            layer->AddTween(tweenId);
        } else if (stage && IsMessageLayerPath(path, messageLayer) && stage->GetMessageLayers().count(messageLayer)) {
            stage->GetMessageLayerTweens()[messageLayer].insert(tweenId);
        }
    }
    queuedPaths.clear();
    if (queuedSync) {
        queuedSync = false;
        SetStatus(WAIT);
    }
}
