// Script loading and moving the script position: jumps, calls with their local scopes,
// returns, and event handler blocks.
#include "base/Charset.h"
#include "files/FileFactory.h"
#include "script/ScriptLoader.h"
#include "script/core/Caret.h"
#include "script/core/Velmora.h"

bool CVelmora::LoadScript(std::string& name)
{
    // A script already stored under the name with ".iet" added renames the caller's string to that
    // key.
    if (scripts.count(name)) return false;
    if (scripts.count(name + ".iet")) {
        name += ".iet";
        return false;
    }
    CFilePtr file = files.Create();
    std::string bytes;
    // Open and ReadAll return true on failure: the bare name is tried first, then with ".iet", and
    // name keeps whichever opened.
    if (file->Open(name.c_str())) {
        if (file->Open((name + ".iet").c_str())) return true;
        name += ".iet";
    }
    if (file->ReadAll(bytes)) return true;
    CScriptContent content;
    LoadScriptContent(bytes, charset, files, content);
    // Lua bodies run once, when their script is loaded; the lua tag itself then does nothing.
    RunLuaBlocks(name, content.blocks);
    scripts[name] = std::move(content.blocks);
    labels[name] = std::move(content.labels);
    for (const std::string& message : content.messages) Log(1, "%s%s", name.c_str(), message.c_str());
    return false;
}

bool CVelmora::Jump(const std::string& file, const std::string& label)
{
    std::string name = file.empty() ? caret->file : file;
    if (LoadScript(name)) return true;
    int index = 0;
    if (!label.empty()) {
        const auto& table = labels[name];
        auto found = table.find(label);
        // An unknown label fails before the caret changes.
        if (found == table.end()) return true;
        index = found->second;
    }
    *caret = CCaret();
    caret->file = name;
    caret->index = index;
    TakeDownClickGlyph();
    return false;
}

bool CVelmora::Call(const std::string& file, const std::string& label)
{
    // The limit is checked before the push, so the stack never grows past maxCallDepth.
    if (callStack.size() >= maxCallDepth) {
        Log(1, "%s(%d): [call file=\"%s\" label=\"%s\"] %s", caret->file.c_str(), currentLine,
            file.c_str(), label.c_str(), CCharset::Literal("呼び出しが深すぎます。", charset));
        return true;
    }
    callStack.push_back(*caret);
    // A failed jump pops the saved caret again, leaving the stack as it was.
    if (Jump(file, label)) {
        callStack.pop_back();
        return true;
    }
    if (rightClickMode) ++rightClickDepth;
    OpenLocalScope();
    return false;
}

bool CVelmora::Return()
{
    if (callStack.empty()) return true;
    *caret = std::move(callStack.back());
    callStack.pop_back();
    // In right-click mode each call adds depth and each return removes it, so calls 1, returns 2
    // leave the mode on the second return.
    if (rightClickMode) {
        if (rightClickDepth > 0) --rightClickDepth;
        else rightClickMode = false;   // the global data is written here once save data exists
    }
    CloseLocalScope();
    return false;
}

bool CVelmora::RunHandler(const CScriptBlock& event)
{
    // A block with neither a name nor attributes counts as no handler and fails.
    if (event.GetName().empty() && event.GetAttributes().empty()) return true;
    bool hasHandler = event.Has("handler");
    if (event.Has("file") || event.Has("label")) {
        bool call = event.Has("call") && event.Get("call") != "0";
        if (call ? Call(event.Get("file"), event.Get("label")) : Jump(event.Get("file"), event.Get("label")))
            return true;
    } else if (hasHandler) {
        // The handler's return comes back to where the script was.
        callStack.push_back(*caret);
        *caret = CCaret();
    }
    // The handler runs as a pending block at the new position, before its script moves on.
    if (hasHandler) caret->pending.emplace_back(event.Get("handler"), event.GetAttributes(), event.GetLine());
    return false;
}

void CVelmora::DispatchEvent(int kind, bool penetration, const CScriptBlock& block)
{
    // Without penetration, clicks of kind 0 or 1 reach a handler only once until clickTaken is
    // cleared.
    if (!penetration && (kind == 0 || kind == 1)) {
        if (clickTaken[kind]) return;
        clickTaken[kind] = true;
    }
    int status = caret->status;
    // Handlers arriving in any other status wait in deferredHandlers.
    if (status == RUN || status == CLICK_WAIT || status == STOP || status == WAIT) RunHandler(block);
    else deferredHandlers.push_back(block);
}
