// The system tags: the settings of the reading modes (automode, skip, hide, rclick,
// alreadyread), exec (what a role key would do, asked for by the script), debugreload, and
// reset, which starts the engine again behind a one-second fade.
#include "platform/IWindow.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "script/core/SaveData.h"
#include "script/core/Velmora.h"
#include "script/variables/ListSplit.h"

namespace {
const int32_t RESET_FADE_TIME = 1000;

// An absent attribute counts as true: only "0" is false.
bool Unless0(const CScriptBlock& block, const char* name)
{
    return block.Get(name) != "0";
}
}

void CVelmora::RegisterSystemTags()
{
    tags["automode"] = &CVelmora::TagAutomode;
    tags["skip"] = &CVelmora::TagSkip;
    tags["hide"] = &CVelmora::TagHide;
    tags["rclick"] = &CVelmora::TagRClick;
    tags["alreadyread"] = &CVelmora::TagAlreadyRead;
    tags["exec"] = &CVelmora::TagExec;
    tags["debugreload"] = &CVelmora::TagDebugReload;
    tags["reset"] = &CVelmora::TagReset;
}

void CVelmora::TagAutomode(CScriptBlock& block, bool)
{
    // Without "layer" the current message layer loses its indicator.
    if (block.Has("layer")) automodeIndicators[messages->currentName] = block.Get("layer");
    else automodeIndicators.erase(messages->currentName);
    // The indicator shows only while automode is on.
    if (automode) ShowAutomodeIndicator(true);
    else SetTreeLayerVisible(block.Get("layer"), false);
    if (block.Has("stopbyclick")) automodeStopByClick = Unless0(block, "stopbyclick");
    if (block.Has("stopbystop")) automodeStopByStop = Unless0(block, "stopbystop");
    if (block.Has("syncse")) automodeSounds = SplitList(block.Get("syncse"), ",", "", charset);
    AllowAutomode(Unless0(block, "allow"));
}

void CVelmora::TagSkip(CScriptBlock& block, bool)
{
    AllowSkip(Unless0(block, "allow"));
    if (block.Has("unread")) skipUnread = Unless0(block, "unread");
}

void CVelmora::TagHide(CScriptBlock& block, bool)
{
    hideAllowed = Unless0(block, "allow");
    if (!block.Has("window")) return;
    std::vector<std::string> items = SplitList(block.Get("window"), ",", "", charset);
    hideLayers = std::set<std::string>(items.begin(), items.end());
}

void CVelmora::TagRClick(CScriptBlock& block, bool)
{
    rightClickEnabled = Unless0(block, "allow");
    if (block.Has("file")) rightClickFile = block.Get("file");
}

void CVelmora::TagAlreadyRead(CScriptBlock& block, bool)
{
    alreadyReadTracking = Unless0(block, "mode");
}

void CVelmora::TagExec(CScriptBlock& block, bool)
{
    const std::string& command = block.Get("command");
    bool* request = command == "rclick" ? &rightClickRequest
                    : command == "hide" ? &hideRequest
                    : command == "backlog" ? &backlogRequest
                                            : nullptr;
    if (request) {
        // Acted on at the next click wait or stop; the script itself goes on next frame.
        *request = true;
        SetStatus(WAIT);
        caret->waitUntil = now == 0 ? 1 : now;
    } else if (command == "automode") {
        SetAutomode(true, true);
    } else if (command == "skip") {
        SetCommandSkip(!commandSkip, true);
    } else if (command == "fullscreen") {
        if (switchFullScreen) switchFullScreen();
    } else if (command == "minimize") {
        if (window) window->Minimize();
    }
}

void CVelmora::TagDebugReload(CScriptBlock&, bool)
{
    ReloadScripts();
}

void CVelmora::TagReset(CScriptBlock&, bool)
{
    // What the game read and its global values go to their files before everything starts over.
    // A boot script that no longer loads leaves the caret on nothing: the run then ends.
    saveData->WriteGlobalData(true);
    Start();
    // What was on the screen fades into the emptied tree; the fade's end shows it and lets
    // the boot script run.
    StartFadeEffect(RESET_FADE_TIME);
    SetStatus(EFFECT_WAIT);
}
