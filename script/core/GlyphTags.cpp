// The click-wait glyph: the glyph tag's settings per message layer, and showing the glyph when
// a click wait has its text in place (after the last character when it follows the text,
// where it stands in the tree otherwise) and taking it down when the wait ends.
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "script/core/Caret.h"
#include "script/core/LayerAttributes.h"
#include "script/core/MessageState.h"
#include "script/core/Velmora.h"

namespace {
void HideTreeLayer(CStage* stage, const std::string& name)
{
    if (!stage || name.empty()) return;
    if (std::shared_ptr<ILayer> layer = stage->GetRoot()->Find(name)) layer->SetVisible(false);
}
}

void CVelmora::TagGlyph(CScriptBlock& block, bool)
{
    CGlyphInfo& glyph = messages->glyphs[messages->currentName];
    glyph.hasGlyph = block.Has("layer");
    if (glyph.hasGlyph) {
        glyph.glyphLayer = block.Get("layer");
        HideTreeLayer(stage.get(), glyph.glyphLayer);
    }
    glyph.glyphX = LayerAttributes::ToInt(block.Get("left"));
    glyph.glyphY = LayerAttributes::ToInt(block.Get("top"));
    if (!block.Has("rplayer")) {
        glyph.hasPageGlyph = glyph.hasGlyph;
        glyph.pageGlyphLayer = glyph.glyphLayer;
        glyph.pageGlyphX = glyph.glyphX;
        glyph.pageGlyphY = glyph.glyphY;
    } else {
        glyph.hasPageGlyph = true;
        glyph.pageGlyphLayer = block.Get("rplayer");
        glyph.pageGlyphX = LayerAttributes::ToInt(block.Get("rpleft"));
        glyph.pageGlyphY = LayerAttributes::ToInt(block.Get("rptop"));
        HideTreeLayer(stage.get(), glyph.pageGlyphLayer);
    }
    for (const char* name : {"homing", "mode"}) {
        if (block.Has(name)) glyph.homing = block.Get(name) != "0";
    }
}

void CVelmora::ShowClickGlyph()
{
    CMessageState& state = *messages;
    if (!state.shownGlyph.empty() || !stage) return;
    auto found = state.glyphs.find(state.currentName);
    if (found == state.glyphs.end()) return;
    const CGlyphInfo& glyph = found->second;
    // The glyph before a page end may differ from the one inside a page.
    const CScriptBlock* next = nullptr;
    if (!caret->pending.empty()) next = &caret->pending.front();
    else if (std::vector<CScriptBlock>* blocks = CurrentScriptBlocks(); blocks && caret->index >= 0 &&
                                                                        caret->index < static_cast<int>(blocks->size()))
        next = &(*blocks)[caret->index];
    const bool page = next && next->GetName() == "rp";
    const bool defined = page ? glyph.hasPageGlyph : glyph.hasGlyph;
    const std::string& name = page ? glyph.pageGlyphLayer : glyph.glyphLayer;
    if (!defined || name.empty()) return;
    if (!glyph.homing) {
        std::shared_ptr<ILayer> layer = stage->GetRoot()->Find(name);
        if (!layer) return;
        layer->SetVisible(true);
        state.shownGlyph = name;
        state.shownHoming = false;
        return;
    }
    if (!state.current) return;
    bool inFore = false;
    std::shared_ptr<ILayer> layer = stage->GetRoot()->Detach(name, inFore);
    if (!layer) return;
    layer->SetLeft(page ? glyph.pageGlyphX : glyph.glyphX);
    layer->SetTop(page ? glyph.pageGlyphY : glyph.glyphY);
    layer->SetVisible(true);
    state.current->SetGlyph(layer);
    state.shownGlyph = name;
    state.shownHoming = true;
    state.glyphHolder = state.current;
    state.glyphLayer = layer;
    state.glyphInFore = inFore;
}

void CVelmora::TakeDownClickGlyph()
{
    CMessageState& state = *messages;
    if (state.shownGlyph.empty()) return;
    if (state.shownHoming) {
        // The layer that got the glyph lets it go, even when another layer is current now.
        if (std::shared_ptr<CLinkableTextLayer> holder = state.glyphHolder.lock()) holder->SetGlyph(nullptr);
        if (state.glyphLayer) {
            // Back in the tree it stays hidden: it shows only at the next click wait.
            state.glyphLayer->SetVisible(false);
            if (stage) stage->GetRoot()->Reattach(state.shownGlyph, state.glyphLayer, state.glyphInFore);
        }
        state.glyphHolder.reset();
        state.glyphLayer.reset();
    } else {
        HideTreeLayer(stage.get(), state.shownGlyph);
    }
    state.shownGlyph.clear();
}
