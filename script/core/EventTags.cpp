// The setonX / delonX tags: event actions bound to layers (pointer events) and to the
// engine's own events (key presses, sound ends, mode changes, the window button).
#include <cstdlib>

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "script/core/Caret.h"
#include "script/core/LayerAttributes.h"
#include "script/core/Velmora.h"

namespace {
// setonX / delonX name to the index of X among the event suffixes, or -1.
int SuffixIndex(const std::string& tag)
{
    return tag.size() > 5 ? LayerAttributes::EventIndex(tag.substr(5)) : -1;
}

const int PUSH = LayerAttributes::POINTER_EVENTS;
const int SOUND_FINISH = PUSH + 1;
const int FIRST_SYSTEM = SOUND_FINISH + 1;   // the rest follow CVelmora::SYSTEM_EVENT; sound ends
                                             // are the sound tags' own
}

std::function<void()> CVelmora::MakeEventAction(int kind, bool penetration, const CScriptBlock& block)
{
    // The action keeps its own copy: the block may be the interpreter's working copy.
    return [this, kind, penetration, action = block]() { DispatchEvent(kind, penetration, action); };
}

void CVelmora::TagSetOn(CScriptBlock& original, bool restoring)
{
    const int index = SuffixIndex(original.GetName());
    if (index < 0) return;
    CScriptBlock block = original;
    // A bare label stays in the script that bound it, whichever script runs when it fires.
    if (block.Has("label") && !block.Has("file")) block.Set("file", caret->file);
    if (index < PUSH) {
        if (!stage) return;
        const std::string& id = block.Get("id");
        std::shared_ptr<ILayer> layer = stage->GetRoot()->Find(id);
        if (!layer) return;
        const bool penetration = index > ILayer::EVENT_ROLLOVER || (block.Has("penetration") && block.Get("penetration") != "0");
        layer->SetEventHandler(static_cast<ILayer::EVENT_TYPE>(index), MakeEventAction(index, penetration, block));
        if (!restoring) layerRecord.Append(id, original);
    } else if (index == PUSH) {
        keyEvents[std::atoi(block.Get("key").c_str())] = block;
    } else {
        SetSystemEvent(static_cast<SYSTEM_EVENT>(index - FIRST_SYSTEM), block);
    }
}

void CVelmora::TagDelOn(CScriptBlock& block, bool restoring)
{
    const int index = SuffixIndex(block.GetName());
    if (index < 0) return;
    if (index < PUSH) {
        if (!stage) return;
        const std::string& id = block.Get("id");
        std::shared_ptr<ILayer> layer = stage->GetRoot()->Find(id);
        if (!layer) return;
        layer->SetEventHandler(static_cast<ILayer::EVENT_TYPE>(index), nullptr);
        if (!restoring) layerRecord.Append(id, block);
    } else if (index == PUSH) {
        keyEvents.erase(std::atoi(block.Get("key").c_str()));
    } else {
        SetSystemEvent(static_cast<SYSTEM_EVENT>(index - FIRST_SYSTEM), CScriptBlock());
    }
}

