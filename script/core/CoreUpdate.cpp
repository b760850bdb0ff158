// The frame step: the script loop over the interpreter status, block execution with "$"
// evaluation and the unknown-tag (macro) procedure, the status machine and the wait checks.
#include "base/Charset.h"
#include "display/Stage.h"
#include "script/core/BlockRun.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "script/core/SaveData.h"
#include "input/IEngineInput.h"
#include "script/core/Velmora.h"
#include "script/core/VelmoraHttp.h"
#include "sound/SoundManager.h"
#include "sound/movie/Video.h"

namespace {
const int DECIDE_ROLE = 0;
const int RIGHT_CLICK_ROLE = 1;
const int LEAVE_RIGHT_CLICK_ROLE = 2;
const int HIDE_ROLE = 3;
const int SHOW_ROLE = 4;
const int OPEN_BACKLOG_ROLE = 5;
const int AUTOMODE_ON_ROLE = 9;
const int COMMAND_SKIP_ON_ROLE = 12;
const int COMMAND_SKIP_OFF_ROLE = 13;
const int CONTROL_SKIP_ROLE = 14;
const int AUTOMODE_OFF_ROLE = 10;
const int AUTOMODE_OFF_NO_CLICK_ROLE = 11;
const int RELOAD_KEY = 116;   // F5
}

void CVelmora::Update(uint32_t time)
{
    now = time;
    retiredScripts.clear();   // no block of theirs is running between frames
    UpdateTextInput();
    if (stage) stage->Update();
    UpdateSound();
    if (video) video->Update(now);
    UpdateDebugging();
    clickTaken[0] = clickTaken[1] = false;
    CallLuaHook(ON_ENTER_FRAME);
    // Where clicks must not end automode, the keys of role 11 alone do.
    const int automodeOff = automodeStopByClick ? AUTOMODE_OFF_ROLE : AUTOMODE_OFF_NO_CLICK_ROLE;
    if (automode && input && input->IsRoleTriggered(automodeOff)) {
        SetAutomode(false, false);
        return;
    }
    if (commandSkip && input && input->IsRoleTriggered(COMMAND_SKIP_OFF_ROLE)) {
        SetCommandSkip(false, false);
        return;
    }
    bool held = input && input->IsRoleHeld(CONTROL_SKIP_ROLE);
    if (controlSkip != held) SetControlSkip(held, false);
    while (RunPass()) {
    }
}

// One pass of the script loop; true when another pass should follow.
bool CVelmora::RunPass()
{
    switch (caret->status) {
    case RUN:
        return RunNextBlock();
    case EFFECT_WAIT:
        // A click or skipping ends the running effect at once.
        // (A role query may consume a wheel notch, so it is asked only where it counts.)
        if ((input && input->IsRoleTriggered(DECIDE_ROLE)) || IsSkipping()) {
            FinishEffect();
            SetVariable("s.clickskip", 1);
        }
        return false;
    case CLICK_WAIT:
    case STOP:
    case WAIT:
        if (caret->status != WAIT) {
            UI_ACTION action = CheckUserInterface();
            if (action == UI_NEXT_PASS) return true;
            if (action == UI_END) return false;
        }
        if (CheckWaits()) {
            SetStatus(RUN);
            return true;
        }
        return false;
    case VIDEO:
        CheckMovie();
        return false;
    case HIDE:
        if (input && input->IsRoleTriggered(SHOW_ROLE)) {
            RestoreStatus();
            Reveal(hideLayers);
        }
        return false;
    case BACKLOG:
        CheckBacklog();
        return false;
    case HTTP:
        if (IsHttpDone()) RestoreStatus();
        return false;
    default:
        // DIALOG, LOADING, EXIT and the statuses only Lua sets wait
        // for subsystems that end them.
        return false;
    }
}

bool CVelmora::RunNextBlock()
{
    if (!caret->pending.empty()) {
        CScriptBlock block = std::move(caret->pending.front());
        caret->pending.pop_front();
        ExecuteTag(block, false);
        return caret->status == RUN;
    }
    std::vector<CScriptBlock>* blocks = CurrentScriptBlocks();
    if (!blocks || caret->index < 0 || caret->index >= static_cast<int>(blocks->size())) {
        if (Return()) {
            SetStatus(EXIT);
            return false;
        }
        return true;
    }
    int index = caret->index;
    CScriptBlock& stored = (*blocks)[index];
    // Unread text ends command skip, whose out block may move the script elsewhere. Only a
    // running command skip can end, so only then is the position kept and compared.
    const bool skipping = commandSkip;
    const std::string file = skipping ? caret->file : std::string();
    TrackAlreadyRead(*cursorRead, index, stored);
    if (skipping && (caret->file != file || caret->index != index || caret->status != RUN)) return true;
    ++caret->index;
    ExecuteTag(stored, false);
    return caret->status == RUN;
}

std::vector<CScriptBlock>* CVelmora::CurrentScriptBlocks()
{
    if (cursorBlocks && caret->file == cursorFile) return cursorBlocks;
    cursorBlocks = nullptr;
    auto script = scripts.find(caret->file);
    if (caret->file.empty() || script == scripts.end()) return nullptr;
    cursorFile = caret->file;
    cursorBlocks = &script->second;
    cursorRead = &alreadyRead[caret->file];
    return cursorBlocks;
}

void CVelmora::TrackAlreadyRead(std::vector<bool>& read, int index, const CScriptBlock& block)
{
    static const std::string exempt = "alreadyread";
    const std::string& name = block.GetName();
    if (!alreadyReadTracking || (name.size() == exempt.size() && name == exempt)) return;
    if (read.size() <= static_cast<size_t>(index)) read.resize(static_cast<size_t>(index) + 1);
    if (!read[index]) {
        if (!skipUnread) SetCommandSkip(false, false);
        read[index] = true;
        if (lastAlreadyRead == 1) {
            SetVariable("s.status.alreadyread", 0);
            lastAlreadyRead = 0;
        }
    } else if (lastAlreadyRead == 0) {
        SetVariable("s.status.alreadyread", 1);
        lastAlreadyRead = 1;
    }
}

void CVelmora::ExecuteTag(CScriptBlock& block, bool restoring)
{
    if (block.GetName().empty()) return;
    if (tagNesting >= maxTagNesting) {
        Log(1, "%s(%d): [%s] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(),
            CCharset::Literal("タグの入れ子が深すぎます。", charset));
        return;
    }
    // Held for the run: the handler may rename or change the block, which drops its cache.
    std::shared_ptr<const CScriptBlock::CRunCache> held = PrepareRun(block);
    const CBlockRun& run = static_cast<const CBlockRun&>(*held);
    const bool usesCopy = !run.expressions.empty();
    // Plain values are read from the block itself; "$" values from a working copy.
    CIntegerData data;
    CScriptBlock& target = usesCopy ? EvaluateAttributes(block, run, data) : block;
    const bool ownCopy = usesCopy && &target == run.working.get();
    if (debugMode != 0 && debugLevel >= 3 && !restoring && block.GetName()[0] != '\v') TraceTag(block, target);
    ++tagNesting;
    if (ownCopy) run.busy = true;
    int outerLine = currentLine;
    currentLine = block.GetLine();
    // Blocks issued from Lua carry line -1 and pass the filter unasked.
    const bool filtered = !restoring && block.GetLine() != -1 && FilterTag(target);
    if (!filtered) {
        const CIntegerData outerData = integerData;
        integerData = data;
        if (run.handler) (this->*run.handler)(target, restoring);
        else RunUnknownTag(target);
        integerData = outerData;
    }
    currentLine = outerLine;
    if (ownCopy) run.busy = false;
    --tagNesting;
}

void CVelmora::RunUnknownTag(CScriptBlock& block)
{
    for (const std::string& macroFile : std::vector<std::string>(macroFiles)) {
        std::string name = macroFile;
        if (LoadScript(name)) continue;
        auto found = labels[name].find(block.GetName());
        if (found == labels[name].end()) continue;
        if (Call(name, block.GetName())) return;
        // The macro sees the tag's attributes as variables of its own call level.
        for (const auto& [key, value] : block.GetAttributes()) SetLocalVariable(key, value);
        return;
    }
    Log(1, "%s(%d): [%s] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(),
        CCharset::Literal("未知のタグ、または未定義のマクロです。", charset));
}

void CVelmora::SetStatus(int status)
{
    if (caret->status == LOADING) return;
    int previous = caret->status;
    caret->previousStatus = previous;
    caret->status = status;
    switch (status) {
    case RUN:
        caret->waitUntil = 0;
        caret->waitInEffects = caret->waitOutEffects = false;
        caret->waitSound = caret->waitVideo = false;
        caret->clickEndsWait = false;
        TakeDownClickGlyph();
        break;
    case CLICK_WAIT:
    case STOP:
        // A waiting game is worth keeping: the automatic slot (mode 2) and changed globals.
        if (IsSkipping()) break;
        if (autosaveMode == 2) saveData->Save(CSaveData::AUTOSAVE_FILE, false);
        saveData->WriteGlobalData(false);
        break;
    case EXIT: saveData->WriteGlobalData(true); break;
    case HIDE: RunHandler(systemEvents[HIDE_IN]); break;
    case BACKLOG: RunHandler(systemEvents[BACKLOG_IN]); break;
    default: break;
    }
    if (status == CLICK_WAIT) CallLuaHook(ON_CLICK_WAIT_IN);
    else if (status == RUN && previous == CLICK_WAIT) CallLuaHook(ON_CLICK_WAIT_OUT);
}

void CVelmora::RestoreStatus()
{
    int left = caret->status;
    caret->status = caret->previousStatus;
    std::deque<CScriptBlock> handlers;
    handlers.swap(deferredHandlers);
    for (const CScriptBlock& handler : handlers) RunHandler(handler);
    if (left == HIDE) RunHandler(systemEvents[HIDE_OUT]);
    if (left == BACKLOG) RunHandler(systemEvents[BACKLOG_OUT]);
}

// The checks a waiting script makes for the player's requests, first that applies wins.
CVelmora::UI_ACTION CVelmora::CheckUserInterface()
{
    auto triggered = [this](int role) { return input && input->IsRoleTriggered(role); };
    if (input) {
        for (const auto& [code, event] : keyEvents)
            if (input->IsKeyPressed(code) && !RunHandler(event)) return UI_END;
    }
    if (rightClickMode && (triggered(LEAVE_RIGHT_CLICK_ROLE) || rightClickRequest)) {
        rightClickRequest = false;
        for (int k = rightClickDepth; k > 0; --k) Return();
        Jump(rightClickFile, "leave");
        return UI_NEXT_PASS;
    }
    if (!rightClickMode && ((rightClickEnabled && triggered(RIGHT_CLICK_ROLE)) || rightClickRequest) &&
        caret->file != rightClickFile) {
        rightClickRequest = false;
        if (!Call(rightClickFile, "")) {
            rightClickMode = true;
            rightClickDepth = 0;
        }
        return UI_NEXT_PASS;
    }
    if (!rightClickMode && ((hideAllowed && triggered(HIDE_ROLE)) || hideRequest)) {
        hideRequest = false;
        SetStatus(HIDE);
        Conceal(hideLayers);
        return UI_END;
    }
    if (!rightClickMode && ((messages->backlogAllow && triggered(OPEN_BACKLOG_ROLE)) || backlogRequest)) {
        backlogRequest = false;
        OpenBacklog();
        return UI_END;
    }
    if (triggered(AUTOMODE_ON_ROLE)) {
        SetAutomode(true, false);
        return UI_END;
    }
    if (triggered(COMMAND_SKIP_ON_ROLE)) {
        SetCommandSkip(true, false);
        return UI_END;
    }
    if (debugMode != 0 && input && input->IsKeyPressed(RELOAD_KEY)) {
        ReloadScripts();
        return UI_END;
    }
    return UI_NONE;
}

void CVelmora::ReloadScripts()
{
    // A handler may be running a block of these scripts: they are freed at the next frame.
    retiredScripts.push_back(std::move(scripts));
    scripts.clear();
    labels.clear();
    cursorBlocks = nullptr;
    for (CCaret& entry : callStack) LoadScript(entry.file);
    LoadScript(caret->file);
    if (messageBox)
        messageBox(CCharset::Literal("デバッグ", charset),
                   CCharset::Literal("読み込み済みのスクリプトを全て破棄し、\n現在のスクリプトを再読み込みしました。\n"
                                     "スクリプトを編集した場合は、\n実行位置がずれることによって、\n異常な動作になることがあります。",
                                     charset));
}

// True when the current wait has ended.
bool CVelmora::CheckWaits()
{
    if (caret->status == CLICK_WAIT) {
        bool decide = input && input->IsRoleTriggered(DECIDE_ROLE);
        // The first click shows the whole text at once; the next one goes on.
        if (decide || IsSkipping()) {
            if (AreInEffectsDone()) return true;
            FinishInEffects();
            SetVariable("s.clickskip", 1);
        }
        if (AreInEffectsDone()) {
            if (!caret->clickEndsWait) ShowClickGlyph();
            if (automode && caret->waitUntil == 0)
                caret->waitUntil = now + static_cast<uint32_t>(GetIntVariable("s.automodewait"));
        }
    }
    if (caret->status == WAIT && IsTextInputFinished()) return true;
    // In automode a passed time still waits for the effect sounds the page turn follows.
    if (caret->waitUntil != 0 && static_cast<int32_t>(now - caret->waitUntil) >= 0 &&
        !(automode && IsAutomodeSoundPlaying()))
        return true;
    if ((caret->waitInEffects && AreInEffectsDone()) || (caret->waitOutEffects && AreOutEffectsDone())) return true;
    return (caret->waitSound && IsSoundWaitOver()) || (caret->waitVideo && IsVideoLayerOver());
}

bool CVelmora::IsAutomodeSoundPlaying() const
{
    if (!seManager) return false;
    // A looping sound would hold the page for ever: only a sound that plays once counts.
    for (const std::string& id : automodeSounds)
        if (seManager->IsPlaying(SeChannel(id)) == 1) return true;
    return false;
}

bool CVelmora::OnWindowButton(int button)
{
    if (caret->status == VIDEO) StopMovie();
    if (caret->status == DIALOG) CloseDialog();
    if (caret->status == HIDE) {
        RestoreStatus();
        Reveal(hideLayers);
    } else if (caret->status == BACKLOG) {
        LeaveBacklog();
    } else if (caret->status == HTTP || caret->status == VIDEO || caret->status == DIALOG) {
        // Out of the HTTP status nothing advances the request any more, and while it stays it
        // would turn every later httpget away: it goes with the wait.
        if (caret->status == HTTP) http->Drop();
        RestoreStatus();
    } else if (stage && stage->GetTransitionState() != CStage::TRANSITION_NONE) {
        // A running transition ends at once, as a click in an effect wait ends it.
        FinishEffect();
    }
    SetVariable("s.status.windowbutton", button);
    return !RunHandler(systemEvents[WINDOW_BUTTON]);
}
