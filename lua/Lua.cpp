// The Lua state's life, and the engine's protected calls into it: running source, calling a
// function by its dotted path, asking the tag filter, and include. No Lua error leaves these:
// each call runs under lua_cpcall/lua_pcall and its error text becomes the last error.
#include "lua/Lua.h"

#include <cstdio>
#include <cstring>

#include <lua.hpp>   // the Lua C API

#include "base/Charset.h"
#include "files/FileFactory.h"
#include "files/NativePath.h"
#include "lua/LuaApi.h"
#include "lua/Pluto.h"
#include "script/ScriptBlock.h"
#include "script/core/Velmora.h"

namespace {
using Attributes = CAttributes;

// What a protected call works on. Plain data only: a Lua error may jump out of the callee.
struct CFunctionCall {
    CLua* host;
    const char* path;
    size_t pathLength;
    const Attributes* attributes;
    bool found;
};

struct CFilterCall {
    CLua* host;
    const CScriptBlock* block;
    bool called;
    bool suppressed;
};

int OpenLibraries(lua_State* L)
{
    // The standard libraries, in the order the engine has always opened them.
    static const luaL_Reg libraries[] = {
        {"", luaopen_base}, {LUA_LOADLIBNAME, luaopen_package}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_IOLIBNAME, luaopen_io}, {LUA_OSLIBNAME, luaopen_os}, {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math}, {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& library : libraries) {
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
    CLua* host = static_cast<CLua*>(lua_touserdata(L, 1));
    LuaApi::Register(L, host);
    OpenPluto(L);
    return 0;
}

int Panic(lua_State* L)
{
    const char* text = lua_tostring(L, -1);
    std::fprintf(stderr, "velmora: unprotected Lua error: %s\n", text ? text : "?");
    return 0;
}

// Pushes an attribute map as a new table of strings.
void PushAttributes(lua_State* L, const Attributes& attributes)
{
    lua_createtable(L, 0, static_cast<int>(attributes.size()));
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        lua_pushlstring(L, it->first.data(), it->first.size());
        lua_pushlstring(L, it->second.data(), it->second.size());
        lua_rawset(L, -3);
    }
}

// Walks the dotted path from the global table; leaves the last value (nil when a step finds
// nothing or lands on a value that cannot be indexed) on the stack.
void PushPath(lua_State* L, const char* path, size_t length)
{
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const char* end = path + length;
    for (const char* part = path;;) {
        int type = lua_type(L, -1);
        if (type != LUA_TTABLE && type != LUA_TUSERDATA && type != LUA_TSTRING) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        const char* dot = static_cast<const char*>(std::memchr(part, '.', end - part));
        const char* partEnd = dot ? dot : end;
        lua_pushlstring(L, part, partEnd - part);
        lua_gettable(L, -2);
        lua_remove(L, -2);
        if (!dot) return;
        part = dot + 1;
    }
}

int CallFunctionProtected(lua_State* L)
{
    CFunctionCall& call = *static_cast<CFunctionCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    PushPath(L, call.path, call.pathLength);
    call.found = lua_isfunction(L, -1);
    if (!call.found) return 0;
    call.host->PushObject();
    if (call.attributes->empty()) {
        lua_call(L, 1, 0);
    } else {
        PushAttributes(L, *call.attributes);
        lua_call(L, 2, 0);
    }
    return 0;
}

int CallFilterProtected(lua_State* L)
{
    CFilterCall& call = *static_cast<CFilterCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    LuaApi::PushTagFilter(L);
    if (lua_isnil(L, -1)) return 0;
    const std::string& name = call.block->GetName();
    lua_pushlstring(L, name.data(), name.size());
    lua_gettable(L, -2);
    if (!lua_isfunction(L, -1)) return 0;
    call.called = true;
    call.host->PushObject();
    PushAttributes(L, call.block->GetAttributes());
    lua_call(L, 2, 1);
    // nil (and false) let the tag run; a string, or any other value, means "handled here".
    call.suppressed = lua_toboolean(L, -1) != 0;
    return 0;
}
}

CLua::CLua(CVelmora& engine, Clock clock) : engine(engine), clock(std::move(clock))
{
    state = luaL_newstate();
    lua_atpanic(state, Panic);
    if (lua_cpcall(state, OpenLibraries, this) != 0) {
        TakeError();
        std::fprintf(stderr, "velmora: the Lua state could not be prepared: %s\n", lastError.c_str());
    }
}

CLua::~CLua()
{
    lua_close(state);
}

void CLua::TakeError()
{
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    if (text) lastError.assign(text, length);
    else lastError = std::string("(error object is a ") + luaL_typename(state, -1) + " value)";
    lua_pop(state, 1);
}

bool CLua::Protected(int (*function)(lua_State*), void* context)
{
    if (nesting >= maxNesting) {
        lastError = "Lua calls nested too deeply";
        return true;
    }
    ++nesting;
    int top = lua_gettop(state);
    int status = lua_cpcall(state, function, context);
    --nesting;
    if (status != 0) {
        TakeError();
        lua_settop(state, top);
        return true;
    }
    lua_settop(state, top);
    return false;
}

bool CLua::RunLoadedChunk(int loadStatus)
{
    if (loadStatus != 0) {
        TakeError();
        return true;
    }
    if (nesting >= maxNesting) {
        lua_pop(state, 1);
        lastError = "Lua calls nested too deeply";
        return true;
    }
    ++nesting;
    int status = lua_pcall(state, 0, 0, 0);
    --nesting;
    if (status != 0) {
        TakeError();
        return true;
    }
    return false;
}

bool CLua::RunString(const std::string& source)
{
    return RunLoadedChunk(luaL_loadbuffer(state, source.data(), source.size(), source.c_str()));
}

bool CLua::CallFunction(const std::string& path, const CAttributes& attributes)
{
    CFunctionCall call{this, path.data(), path.size(), &attributes, false};
    if (Protected(CallFunctionProtected, &call)) return true;
    if (call.found) return false;
    lastError = CCharset::Literal("指定されたfunctionが見つかりません", engine.GetCharset());
    return true;
}

bool CLua::CallTagFilter(const CScriptBlock& block, bool& suppressed)
{
    suppressed = false;
    // The common case, no filter, costs one registry read and no protected call.
    LuaApi::PushTagFilter(state);
    bool none = lua_isnil(state, -1);
    lua_pop(state, 1);
    if (none) return false;
    CFilterCall call{this, &block, false, false};
    if (Protected(CallFilterProtected, &call)) return true;
    suppressed = call.suppressed;
    return false;
}

void CLua::Include(const std::string& file)
{
    // A loose file is loaded straight from the disk; one that cannot be read or compiled there
    // is looked for through the engine's file access, which also sees the archives.
    std::string native = ResolveNativePath(file);
    int status = luaL_loadfile(state, native.c_str());
    if (status != LUA_ERRFILE && status != LUA_ERRSYNTAX) {
        RunLoadedChunk(status);
        return;
    }
    lua_pop(state, 1);
    CFilePtr stream = engine.GetFiles().Create();
    std::string bytes;
    if (stream->Open(file.c_str()) || stream->ReadAll(bytes)) {
        lastError = CCharset::Literal("includeで対象のファイルが見つかりません", engine.GetCharset());
        return;
    }
    RunLoadedChunk(luaL_loadbuffer(state, bytes.data(), bytes.size(), file.c_str()));
}

void CLua::PushObject()
{
    LuaApi::PushObject(state);
}
