// Hiding the message window: conceal takes the current message layer's text away with its
// hide effects and hides the named layers of the tree; reveal brings both back. Hiding by the
// player (role 3) and the backlog both wrap their status in these.
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "script/core/MessageState.h"
#include "script/core/Velmora.h"

void CVelmora::Conceal(const std::set<std::string>& layers)
{
    // Nothing may be dragged while the window is away: the drag would land on a hidden page.
    if (stage) {
        stage->GetRoot()->SuspendDrag(true);
        ShowTreeLayers(layers, false);
    }
    if (CLinkableTextLayer* text = messages->current.get()) {
        text->DisableLinks();
        text->FinishEffects();
        text->StartEffects(messages->effects[messages->currentName].lists[CMessageState::HIDE], false);
    }
    TakeDownClickGlyph();
}

void CVelmora::Reveal(const std::set<std::string>& layers)
{
    if (stage) {
        stage->GetRoot()->SuspendDrag(false);
        ShowTreeLayers(layers, true);
    }
    if (CLinkableTextLayer* text = messages->current.get()) {
        text->EnableLinks();
        text->FinishEffects();
        text->StartEffects(messages->effects[messages->currentName].lists[CMessageState::SHOW], false);
    }
}

// Layers named in the set that the tree does not hold are passed over.
void CVelmora::ShowTreeLayers(const std::set<std::string>& layers, bool visible)
{
    for (const std::string& path : layers) SetTreeLayerVisible(path, visible);
}
