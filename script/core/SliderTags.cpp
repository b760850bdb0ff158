// The slider tags: a knob on a track bound to a scenario variable, kept among the stage's
// overlay objects, and its removal.
#include <cstdlib>

#include "base/Charset.h"
#include "display/Stage.h"
#include "display/UISlider.h"
#include "script/core/Caret.h"
#include "script/core/Velmora.h"

void CVelmora::RegisterSliderTags()
{
    tags["slider"] = &CVelmora::TagSlider;
    tags["uidel"] = &CVelmora::TagUiDel;
}

void CVelmora::TagSlider(CScriptBlock& block, bool)
{
    // Without a stage nothing is created.
    if (!stage) return;
    auto slider = std::make_shared<CUISlider>(stage->GetRenderer(), stage->GetImageLoaders());
    // Numbers go through atoi, so a missing or non-numeric value counts as 0.
    auto number = [&block](const char* name) { return static_cast<int32_t>(std::atoi(block.Get(name).c_str())); };
    CUISlider::CParameters parameters = {
        {"x", number("x")},
        {"y", number("y")},
        {"background_path", block.Get("background_path")},
        {"controller_path", block.Get("controller_path")},
        {"var_min", number("var_min")},
        {"var_max", number("var_max")},
    };
    // Width and height are passed only when the tag gives them.
    if (block.Has("width")) parameters["width"] = number("width");
    if (block.Has("height")) parameters["height"] = number("height");
    const std::string name = block.Get("var_name");
    // The knob starts at the variable's current value. The callback keeps the variable name and
    // the engine, so each slide writes the new value back.
    parameters["var_now"] = static_cast<int32_t>(GetIntVariable(name));
    parameters["onslide"] = CUISlider::CSlideCallback([this, name](int32_t value) { SetVariable(name, value); });
    // Configure returns true on failure; the slider is then dropped and nothing is added to the
    // overlays.
    if (slider->Configure(parameters)) {
        Log(1, "%s(%d): [%s] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(),
            CCharset::Literal("パラメータが不足しているか、間違っています。", charset));
        return;
    }
    // Stored by id, replacing any overlay with the same id; [uidel] removes it by that id.
    stage->GetOverlays()[block.Get("id")] = slider;
}

void CVelmora::TagUiDel(CScriptBlock& block, bool)
{
    if (stage) stage->GetOverlays().erase(block.Get("id"));
}
