// The engine's side of save data: the save, load and autosave tags, the exit save, what a
// snapshot takes from the engine and how a loaded one rebuilds the game: the engine starts
// afresh, takes the saved values, and runs the recorded tags again with the restoring flag,
// message pages first, then layers, then sound.
#include <algorithm>
#include <set>

#include "base/Charset.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "save/Serializer.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "script/core/SaveData.h"
#include "script/core/Snapshot.h"
#include "script/core/Velmora.h"
#include "script/variables/SystemVariables.h"
#include "script/variables/VelmoraVariables.h"
#include "text/BackLog.h"

namespace {
const char* const REPAIRED = "ロードデータを自己修復しました file:%s index:%d->%lu";
const char* const REPAIR_FAILED = "ロードデータの自己修復に失敗しました file:%s index:%d";
const char* const SCRIPT_MISSING = "セーブデータのスクリプトが見つからないため読み込めません。";

// A save file is outside input: it may only bring back what the recording tags put there, so
// a damaged or forged file cannot run a jump, a load or a file operation.
const std::set<std::string> pageTagNames = {"print", "rt", "ruby", "/ruby", "link", "/link", "font", "/font",
                                            "fontinit", "prohibit", "indent", "voice", "/voice"};
const std::set<std::string> layerTagNames = {"lyc", "anime", "video", "lyprop", "lyedit", "lyevent", "lydrag", "lytween"};
const std::set<std::string> soundTagNames = {"splay", "sfadein", "sxfade", "seplay", "sefadein"};

bool IsLayerTag(const std::string& name)
{
    return layerTagNames.count(name) || name.rfind("seton", 0) == 0 || name.rfind("delon", 0) == 0;
}

// Tags that make a layer: they run before any tag that changes one.
bool MakesLayer(const std::string& name)
{
    return name == "lyc" || name == "anime" || name == "video";
}

bool SameBlock(const CScriptBlock& a, const CScriptBlock& b)
{
    return a.GetLine() == b.GetLine() && a.GetName() == b.GetName() && a.GetAttributes() == b.GetAttributes();
}

// Only the statuses a script waits in by itself survive a load: the waits on time, effects,
// sounds and videos are not kept, so any other status would never end.
int LoadedStatus(int status)
{
    return status == CVelmora::CLICK_WAIT || status == CVelmora::STOP ? status : CVelmora::RUN;
}
}

void CVelmora::RegisterSaveTags()
{
    RegisterTag("save", &CVelmora::TagSave);
    RegisterTag("load", &CVelmora::TagLoad);
    RegisterTag("autosave", &CVelmora::TagAutoSave);
}

void CVelmora::TagSave(CScriptBlock& block, bool)
{
    if (block.Has("file")) saveData->Save(block.Get("file"), true);
    saveData->WriteGlobalData(true);
}

void CVelmora::TagLoad(CScriptBlock& original, bool)
{
    // A copy: the load runs tags of its own, which reuse the working blocks.
    CScriptBlock block = original;
    saveData->WriteGlobalData(true);
    if (saveData->Load(block.Get("file"))) return;
    // The rebuilt layers stand on the back page: a transition brings them in, or they show at once.
    if (block.Has("type")) TagTrans(block, false);
    else if (stage) stage->Flip();
}

void CVelmora::TagAutoSave(CScriptBlock& block, bool)
{
    const std::string& allow = block.Get("allow");
    if (allow == "0" || allow == "1" || allow == "2") autosaveMode = allow[0] - '0';
}

void CVelmora::AutoSaveOnExit()
{
    if (autosaveMode != 0) saveData->Save(CSaveData::AUTOSAVE_FILE, true);
    saveData->WriteGlobalData(true);
}

bool CVelmora::RunSaveVarForm(const CScriptBlock::Attributes& attributes)
{
    auto form = attributes.find("system");
    if (form == attributes.end() || form->second != "file_update_time") return false;
    auto value = [&attributes](const char* name) {
        auto found = attributes.find(name);
        return found == attributes.end() ? std::string() : found->second;
    };
    const std::string name = value("name");
    if (saveData->GetSaveFileTime(name, value("file"), value("format"))) variables->SetString(name, value("noexist"));
    return true;
}

std::map<std::string, std::set<int32_t>> CVelmora::GetAlreadyReadRecord() const
{
    std::map<std::string, std::set<int32_t>> record;
    for (const auto& [script, marks] : alreadyRead) {
        std::set<int32_t>& indexes = record[script];
        for (size_t k = 0; k < marks.size(); ++k)
            if (marks[k]) indexes.insert(indexes.end(), static_cast<int32_t>(k));
    }
    return record;
}

void CVelmora::SetAlreadyReadRecord(const std::map<std::string, std::set<int32_t>>& record)
{
    // The mark vectors stay where they are (the frame step holds on to the current one).
    for (auto& [script, marks] : alreadyRead) marks.assign(marks.size(), false);
    for (const auto& [script, indexes] : record) {
        std::vector<bool>& marks = alreadyRead[script];
        for (int32_t index : indexes) {
            if (index < 0) continue;
            if (marks.size() <= static_cast<size_t>(index)) marks.resize(static_cast<size_t>(index) + 1);
            marks[static_cast<size_t>(index)] = true;
        }
    }
}

void CVelmora::CaptureSnapshot(CSnapshot& s)
{
    s.automodeAllowed = automodeAllowed;
    s.automode = automode;
    for (const auto& [name, layer] : automodeIndicators) s.automodeIndicators.emplace(name, CIconInfo(layer));
    s.skipAllowed = skipAllowed;
    s.commandSkip = commandSkip;
    s.controlSkip = controlSkip;
    s.keyConfig = keyConfig.get();
    s.macroFiles = macroFiles;
    s.alreadyReadTracking = alreadyReadTracking;
    // Each return position keeps the block it returns to, so a load can find it again after
    // the script was edited.
    for (CCaret& entry : callStack) {
        const CScriptBlock* at = entry.file.empty() ? nullptr : FindBlock(entry.file, entry.index);
        entry.block = at ? *at : CScriptBlock();
    }
    s.caret = *caret;
    s.callStack = callStack;
    s.rightClickEnabled = rightClickEnabled;
    s.rightClickFile = rightClickFile;
    s.rightClickMode = rightClickMode;
    s.rightClickDepth = rightClickDepth;
    s.autosaveMode = autosaveMode;
    s.debugMode = debugMode;
    s.debugLevel = debugLevel;
    s.automodeStopByClick = automodeStopByClick;
    s.automodeStopByStop = automodeStopByStop;
    s.automodeSounds = automodeSounds;
    s.skipUnread = skipUnread;
    s.hideAllowed = hideAllowed;
    s.hideLayers = hideLayers;
    const CMessageState& state = *messages;
    s.currentMessageLayer = state.currentName;
    s.messageLayerStack = state.nameStack;
    s.defaultFont = state.defaultFont;
    for (const auto& [name, lists] : state.effects)
        for (int k = 0; k < CSnapshot::EFFECT_LISTS; ++k)
            if (!lists.lists[k].empty()) s.effects[k][name].assign(lists.lists[k].begin(), lists.lists[k].end());
    s.backlogLayerName = state.backlogLayerName;
    s.backlogWrite = state.backlogWrite;
    s.backlogIncludeFont = state.backlogIncludeFont;
    s.backlogAllow = state.backlogAllow;
    s.backlogHidden = state.backlogHidden;
    for (const auto& [name, layer] : state.backlogShownLayers) s.backlogShownLayers.emplace(name, CIconInfo(layer));
    s.glyphs = state.glyphs;
    s.keyEvents.insert(keyEvents.begin(), keyEvents.end());
    std::copy(std::begin(systemEvents), std::end(systemEvents), s.systemEvents.begin());
    std::copy(std::begin(luaHooks), std::end(luaHooks), s.luaHooks.begin());
    for (const auto& [name, page] : state.pages) {
        if (!page.tags.empty()) s.pageTags[name] = page.tags;
        // Layout uses the last prohibit and indent given, whenever they came: they count as
        // settled, and the page's own copy replays them again in place.
        if (!page.prohibit.GetName().empty()) s.committedProhibit[name] = page.prohibit;
        if (!page.indent.GetName().empty()) s.committedIndent[name] = page.indent;
    }
    for (const auto& [name, stack] : state.backlogFontStacks) s.pageFontStacks[name].assign(stack.begin(), stack.end());
    s.layerTags = layerRecord.GetPaths();
    s.sound = soundRecord;
    s.liveVariables = variables.get();
    for (const auto& [name, entry] : state.layers)
        if (entry.general && stage && stage->GetRoot()->Find(name) == entry.general) s.messageLayers.push_back(name);
}

bool CVelmora::RestoreSnapshot(CSnapshot& s, const std::string& file)
{
    // Every script the position needs must load before the running game is given up.
    for (std::string* script : [&] {
             std::vector<std::string*> names{&s.caret.file};
             for (CCaret& entry : s.callStack) names.push_back(&entry.file);
             return names;
         }()) {
        if (!script->empty() && LoadScript(*script)) {
            Log(1, "%s: %s %s", file.c_str(), CCharset::Literal(SCRIPT_MISSING, charset), script->c_str());
            return true;
        }
    }
    ResetToStart();
    automodeAllowed = s.automodeAllowed;
    automode = s.automode;
    automodeIndicators.clear();
    for (const auto& [name, icon] : s.automodeIndicators)
        if (icon.set) automodeIndicators[name] = icon.path;
    skipAllowed = s.skipAllowed;
    commandSkip = s.commandSkip;
    controlSkip = s.controlSkip;
    macroFiles = s.macroFiles;
    alreadyReadTracking = s.alreadyReadTracking;
    *caret = s.caret;
    callStack = s.callStack;
    rightClickEnabled = s.rightClickEnabled;
    rightClickFile = s.rightClickFile;
    rightClickMode = s.rightClickMode;
    rightClickDepth = std::max(0, s.rightClickDepth);
    autosaveMode = std::clamp(s.autosaveMode, 0, 2);
    debugMode = s.debugMode;
    debugLevel = s.debugLevel;
    automodeStopByClick = s.automodeStopByClick;
    automodeStopByStop = s.automodeStopByStop;
    automodeSounds = s.automodeSounds;
    skipUnread = s.skipUnread;
    hideAllowed = s.hideAllowed;
    hideLayers = s.hideLayers;
    CMessageState& state = *messages;
    state.nameStack = s.messageLayerStack;
    state.defaultFont = s.defaultFont;
    for (int k = 0; k < CSnapshot::EFFECT_LISTS; ++k)
        for (const auto& [name, list] : s.effects[k]) {
            CMessageState::CEffectList& target = state.effects[name].lists[k];
            target.clear();
            for (const CTweenInfoValue& value : list) target.push_back(value.info);
        }
    state.backlogLayerName = s.backlogLayerName;
    state.backlogWrite = s.backlogWrite;
    state.backlogIncludeFont = s.backlogIncludeFont;
    state.backlogAllow = s.backlogAllow;
    state.backlogHidden = s.backlogHidden;
    state.backlogShownLayers.clear();
    for (const auto& [name, icon] : s.backlogShownLayers)
        if (icon.set) state.backlogShownLayers[name] = icon.path;
    state.glyphs = s.glyphs;
    keyEvents.clear();
    keyEvents.insert(s.keyEvents.begin(), s.keyEvents.end());
    std::copy(s.systemEvents.begin(), s.systemEvents.end(), std::begin(systemEvents));
    std::copy(s.luaHooks.begin(), s.luaHooks.end(), std::begin(luaHooks));

    // The slot's variables; global and system ones come from their own files, which are newer.
    {
        CSerializer writer;
        writer.WriteObject(1, *s.variables);
        CSerializer reader;
        reader.SetBlock(writer.GetBlock());
        reader.ReadObject(1, *variables);
        variables->SetGlobalChanged(false);
    }
    ReadGlobalFiles();
    // The mode variables follow the restored modes, not the system file written before the load.
    SetVariable(SystemVariables::AUTOMODE, automode ? 1 : 0);
    SetVariable(SystemVariables::COMMAND_SKIP, commandSkip ? 1 : 0);
    SetVariable(SystemVariables::CONTROL_SKIP, controlSkip ? 1 : 0);
    // The backlog holds the snapshot's pages, or none when it was saved without them.
    backlog->ClearPages();
    {
        CSerializer writer;
        writer.WriteObject(1, *s.backlog);
        CSerializer reader;
        reader.SetBlock(writer.GetBlock());
        reader.ReadObject(1, *backlog);
    }

    RepairCallStack();
    const int status = LoadedStatus(caret->status), previous = LoadedStatus(caret->previousStatus);
    caret->status = LOADING;
    for (const std::string& name : s.messageLayers) GetOrCreateMessageLayer(name, GENERAL_PLACE);
    for (const auto& [name, stack] : s.pageFontStacks) {
        if (stack.empty()) continue;
        state.fontStacks[name].assign(stack.begin(), stack.end());
        state.backlogFontStacks[name] = state.fontStacks[name];
        if (CLinkableTextLayer* layer = GetOrCreateMessageLayer(name, GENERAL_KEEP)) layer->SetProperty(stack.back());
    }
    ReplayMessagePages(s);
    ReplayLayers(s);
    soundRecord = s.sound;
    soundRecord.ForEachReplayTag([this](const CScriptBlock& tag) {
        if (!soundTagNames.count(tag.GetName())) return;
        CScriptBlock copy = tag;
        ExecuteTag(copy, true);
    });
    if (automode) ShowAutomodeIndicator(true);
    caret->status = status;
    caret->previousStatus = previous;
    if (stage) stage->Invalidate();
    return false;
}

void CVelmora::RepairCallStack()
{
    for (CCaret& entry : callStack) {
        if (entry.block.GetLine() <= 0) continue;
        auto script = scripts.find(entry.file);
        if (script == scripts.end()) continue;
        const std::vector<CScriptBlock>& blocks = script->second;
        const bool inside = entry.index >= 0 && entry.index < static_cast<int>(blocks.size());
        if (inside && SameBlock(blocks[static_cast<size_t>(entry.index)], entry.block)) continue;
        auto found = inside ? std::find_if(blocks.begin(), blocks.end(),
                                           [&entry](const CScriptBlock& b) { return SameBlock(b, entry.block); })
                            : blocks.end();
        if (found == blocks.end()) {
            Log(1, CCharset::Literal(REPAIR_FAILED, charset), entry.file.c_str(), entry.index);
            continue;
        }
        const auto repaired = static_cast<unsigned long>(found - blocks.begin());
        Log(1, CCharset::Literal(REPAIRED, charset), entry.file.c_str(), entry.index, repaired);
        entry.index = static_cast<int>(repaired);
    }
}

void CVelmora::ReplayMessagePages(const CSnapshot& s)
{
    CMessageState& state = *messages;
    auto run = [this](const CScriptBlock& tag, const char* only) {
        if (tag.GetName() != only) return;
        CScriptBlock copy = tag;
        ExecuteTag(copy, true);
    };
    for (const auto& [name, tag] : s.committedProhibit) {
        SelectMessageLayer(name);
        run(tag, "prohibit");
    }
    for (const auto& [name, tag] : s.committedIndent) {
        SelectMessageLayer(name);
        run(tag, "indent");
    }
    for (const auto& [name, tags] : s.pageTags) {
        SelectMessageLayer(name);
        bool hidden = false;
        for (const CScriptBlock& tag : tags) {
            if (tag.GetName() == "scein" || tag.GetName() == "sceout") hidden = tag.GetName() == "sceout";
            else if (pageTagNames.count(tag.GetName())) run(tag, tag.GetName().c_str());
        }
        state.pages[name].tags = tags;
        if (!state.current) continue;
        const CMessageState::CEffectLists& lists = state.effects[name];
        // A layer hidden at the save comes back hidden at once; a shown one plays its show effects.
        if (hidden) {
            state.current->StartEffects(lists.lists[CMessageState::HIDE], false);
            state.current->FinishInEffects();
        } else {
            state.current->StartEffects(lists.lists[CMessageState::SHOW], false);
        }
    }
    SelectMessageLayer(s.currentMessageLayer);
}

void CVelmora::ReplayLayers(const CSnapshot& s)
{
    for (bool making : {true, false})
        for (const auto& [path, tags] : s.layerTags)
            for (const CScriptBlock& tag : tags) {
                if (MakesLayer(tag.GetName()) != making || !IsLayerTag(tag.GetName())) continue;
                CScriptBlock copy = tag;
                ExecuteTag(copy, true);
            }
    layerRecord.Clear();
    for (const auto& [path, tags] : s.layerTags)
        for (const CScriptBlock& tag : tags) layerRecord.Append(path, tag);
    if (!stage) return;
    // The click-wait glyph layers stay hidden until a click wait shows them.
    for (const auto& [name, glyph] : messages->glyphs)
        for (const std::string* layer : {&glyph.glyphLayer, &glyph.pageGlyphLayer})
            if (!layer->empty())
                if (std::shared_ptr<ILayer> found = stage->GetRoot()->Find(*layer)) found->SetVisible(false);
}
