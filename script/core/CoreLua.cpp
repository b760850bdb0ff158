// The core's side of the script host: the calllua tag, lua bodies run at script load, the tag
// filter, the named hooks, and the script position as Lua reads and moves it.
#include "base/Charset.h"
#include "script/core/Caret.h"
#include "script/core/IScriptHost.h"
#include "script/core/Velmora.h"

namespace {
// The names hook failures are logged under.
const char* const hookNames[CVelmora::LUA_HOOK_COUNT] = {"onEnterFrame", "onClickWaitIn", "onClickWaitOut", "onSave",
                                                          "onLoad"};
}

void CVelmora::SetScriptHost(std::unique_ptr<IScriptHost> host)
{
    scriptHost = std::move(host);
    if (scriptHost) tags["calllua"] = &CVelmora::TagCallLua;
    else tags.erase("calllua");
}

void CVelmora::TagCallLua(CScriptBlock& block, bool)
{
    if (scriptHost->CallFunction(block.Get("function"), block.GetAttributes()))
        Log(1, "%s(%d): [Lua] %s", caret->file.c_str(), block.GetLine(), scriptHost->GetLastError().c_str());
}

void CVelmora::RunLuaBlocks(const std::string& script, std::vector<CScriptBlock>& blocks)
{
    for (CScriptBlock& block : blocks) {
        if (block.GetName() != "lua") continue;
        // Without a host the body is only dropped: the block does nothing either way.
        if (scriptHost && scriptHost->RunString(block.Get("script")))
            Log(1, "%s(%d): [Lua] %s", script.c_str(), block.GetLine(), scriptHost->GetLastError().c_str());
        block.Set("script", "");
    }
}

bool CVelmora::FilterTag(const CScriptBlock& block)
{
    if (!scriptHost) return false;
    bool suppressed = false;
    if (scriptHost->CallTagFilter(block, suppressed)) {
        Log(1, "[Lua] TagFilter %s: %s", block.GetName().c_str(), scriptHost->GetLastError().c_str());
        return false;
    }
    return suppressed;
}

void CVelmora::CallLuaHook(LUA_HOOK hook, const CAttributes& arguments)
{
    if (!scriptHost || luaHooks[hook].empty()) return;
    // A copy: the hook itself may rename or clear the stored name.
    std::string function = luaHooks[hook];
    if (!scriptHost->CallFunction(function, arguments)) return;
    Log(1, "[Lua] %s %s: %s", hookNames[hook], function.c_str(), scriptHost->GetLastError().c_str());
    luaHooks[hook].clear();
}

void CVelmora::EnqueueBlock(const CScriptBlock& block)
{
    caret->pending.push_back(block);
}

void CVelmora::ForceStatus(int status)
{
    caret->status = status;
}

std::vector<CVelmora::CScriptPosition> CVelmora::GetScriptStack() const
{
    std::vector<CScriptPosition> positions;
    for (const CCaret& entry : callStack) positions.push_back({entry.file, entry.index});
    positions.push_back({caret->file, caret->index});
    return positions;
}

bool CVelmora::SetScriptPosition(const std::optional<std::string>& file, std::optional<int> index)
{
    if (file) {
        // A position in a script that is not loaded would read as its end and return at once.
        std::string name = *file;
        if (LoadScript(name)) return true;
        caret->file = name;
    }
    if (index) caret->index = *index;
    return false;
}

const CScriptBlock* CVelmora::FindBlock(const std::string& file, int index) const
{
    const std::string& name = file.empty() ? caret->file : file;
    auto script = scripts.find(name);
    if (script == scripts.end()) script = scripts.find(name + ".iet");
    if (script == scripts.end() || index < 0 || index >= static_cast<int>(script->second.size())) return nullptr;
    return &script->second[index];
}
