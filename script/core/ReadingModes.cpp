// The reading modes: automode (pages turn by themselves), command skip (role 12 until role 13
// or unread text) and control skip (while role 14 is held). Every change goes through these
// switches, so the "s.status." variables and the mode-change event blocks follow the modes.
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "script/core/Velmora.h"
#include "script/variables/SystemVariables.h"

void CVelmora::SetAutomode(bool on, bool force)
{
    if (on == automode || (on && !force && !automodeAllowed)) return;
    automode = on;
    ShowAutomodeIndicator(on);
    SetVariable(SystemVariables::AUTOMODE, on ? 1 : 0);
    // The page turn automode set at this click wait is dropped; a timed wait of the script
    // (wait with input=1) keeps its own time.
    if (!on && caret->status == CLICK_WAIT && !caret->clickEndsWait) caret->waitUntil = 0;
    RunHandler(systemEvents[on ? AUTOMODE_IN : AUTOMODE_OUT]);
}

void CVelmora::AllowAutomode(bool allow)
{
    automodeAllowed = allow;
    if (!allow) SetAutomode(false, false);
}

void CVelmora::SetCommandSkip(bool on, bool force)
{
    if (on == commandSkip || (on && !force && !skipAllowed)) return;
    commandSkip = on;
    SetVariable(SystemVariables::COMMAND_SKIP, on ? 1 : 0);
    RunHandler(systemEvents[on ? COMMAND_SKIP_IN : COMMAND_SKIP_OUT]);
}

void CVelmora::SetControlSkip(bool on, bool force)
{
    if (on == controlSkip || (on && !force && !skipAllowed)) return;
    controlSkip = on;
    SetVariable(SystemVariables::CONTROL_SKIP, on ? 1 : 0);
    RunHandler(systemEvents[on ? CONTROL_SKIP_IN : CONTROL_SKIP_OUT]);
}

void CVelmora::AllowSkip(bool allow)
{
    skipAllowed = allow;
    if (allow) return;
    SetCommandSkip(false, false);
    SetControlSkip(false, false);
}

// Shows the current message layer's indicator, or hides the one shown.
void CVelmora::ShowAutomodeIndicator(bool show)
{
    if (!shownIndicator.empty()) {
        SetTreeLayerVisible(shownIndicator, false);
        shownIndicator.clear();
    }
    if (!show) return;
    auto found = automodeIndicators.find(messages->currentName);
    if (found == automodeIndicators.end() || found->second.empty()) return;
    if (SetTreeLayerVisible(found->second, true)) shownIndicator = found->second;
}

// True when the tree holds a layer at path.
bool CVelmora::SetTreeLayerVisible(const std::string& path, bool visible)
{
    if (!stage || path.empty()) return false;
    std::shared_ptr<ILayer> layer = stage->GetRoot()->Find(path);
    if (layer) layer->SetVisible(visible);
    return layer != nullptr;
}
