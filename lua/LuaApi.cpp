// The methods of the Lua class "CLua". A bad argument never raises a Lua error: the method
// records its message as the last error and returns nil (getScriptBlock an empty table).
// Only a call without the object (a dot instead of a colon) raises, as a call that cannot be
// matched. Arguments are read into engine values before the engine runs, and results pushed
// after, so no Lua error can jump over engine code.
//
// Sections: registry and argument helpers; engine and files; tags; variables and status;
// script position; hooks; input; registration.
#include "lua/LuaApi.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <lua.hpp>   // the Lua C API

#include "base/Charset.h"
#include "files/FileFactory.h"
#include "input/Input.h"
#include "lua/Lua.h"
#include "script/ScriptBlock.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"

namespace {
// Registry keys: the addresses are unique, the values never read.
char objectKey;
char filterKey;
const char* const className = "CLua";

// --- registry and argument helpers ---

CLua& Self(lua_State* L)
{
    return **static_cast<CLua**>(luaL_checkudata(L, 1, className));
}

// Records "<method>の引数が不正です" (plus `more`) and returns nil.
int ArgumentError(lua_State* L, CLua& host, const char* method, const char* more = "")
{
    int charset = host.GetEngine().GetCharset();
    std::string text = std::string(method) + CCharset::Literal("の引数が不正です", charset);
    if (*more) text += CCharset::Literal(more, charset);
    host.SetLastError(text);
    lua_pushnil(L);
    return 1;
}

std::optional<std::string> StringArgument(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TSTRING) return std::nullopt;
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
}

// A Lua number as an integer: truncated toward zero, clamped, NaN as 0.
long long ToInteger(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<long long>(value);
}

int ToInt(double value)
{
    long long wide = ToInteger(value);
    if (wide > INT32_MAX) return INT32_MAX;
    if (wide < INT32_MIN) return INT32_MIN;
    return static_cast<int>(wide);
}

// The string or number field `key` of the table at `index` (raw access: no metamethods).
int RawField(lua_State* L, int index, const char* key)
{
    lua_pushstring(L, key);
    lua_rawget(L, index);
    return lua_type(L, -1);
}

void SetStringField(lua_State* L, const char* key, const std::string& value)
{
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, key);
}

void SetNumberField(lua_State* L, const char* key, double value)
{
    lua_pushnumber(L, value);
    lua_setfield(L, -2, key);
}

// --- engine and files ---

int Include(lua_State* L)
{
    CLua& host = Self(L);
    std::optional<std::string> file = StringArgument(L, 2);
    if (!file) return ArgumentError(L, host, "include");
    host.Include(*file);
    return 0;
}

int Debug(lua_State* L)
{
    CLua& host = Self(L);
    std::optional<std::string> text = StringArgument(L, 2);
    if (!text) return ArgumentError(L, host, "debug");
    host.GetEngine().Log(0, "Lua: %s", text->c_str());
    return 0;
}

int Now(lua_State* L)
{
    CLua& host = Self(L);
    lua_pushnumber(L, host.Now() & 0x7fffffffu);
    return 1;
}

int Random(lua_State* L)
{
    CLua& host = Self(L);
    lua_pushnumber(L, host.GetEngine().Random());
    return 1;
}

int File(lua_State* L)
{
    CLua& host = Self(L);
    std::optional<std::string> name = StringArgument(L, 2);
    if (!name) return ArgumentError(L, host, "file");
    CFilePtr file = host.GetEngine().GetFiles().Create();
    std::string bytes;
    if (file->Open(name->c_str()) || file->ReadAll(bytes)) {
        host.SetLastError(CCharset::Literal("指定されたファイルが見つかりません", host.GetEngine().GetCharset()));
        lua_pushnil(L);
        return 1;
    }
    // The content is text: it ends at the first zero byte.
    lua_pushstring(L, bytes.c_str());
    return 1;
}

// --- tags ---

// A tag description: a tag name, or a table with the name at [1] and attributes under string
// keys (string values as they are, numbers as decimal integers). Line -1 marks the block as
// issued by Lua, which the tag filter does not see. False when the argument describes no tag.
bool ReadTagDescription(lua_State* L, int index, CScriptBlock& block)
{
    block = CScriptBlock("", -1);
    if (lua_type(L, index) == LUA_TSTRING) {
        block.SetName(lua_tostring(L, index));
        return true;
    }
    if (lua_type(L, index) != LUA_TTABLE) return false;
    lua_rawgeti(L, index, 1);
    if (lua_type(L, -1) == LUA_TSTRING) block.SetName(lua_tostring(L, -1));
    lua_pop(L, 1);
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            std::string key = lua_tostring(L, -2);
            if (lua_type(L, -1) == LUA_TSTRING) block.Set(key, lua_tostring(L, -1));
            else if (lua_type(L, -1) == LUA_TNUMBER) block.Set(key, std::to_string(ToInteger(lua_tonumber(L, -1))));
        }
        lua_pop(L, 1);
    }
    return !block.GetName().empty();
}

int Tag(lua_State* L)
{
    CLua& host = Self(L);
    CScriptBlock block;
    if (!ReadTagDescription(L, 2, block)) return ArgumentError(L, host, "tag");
    host.GetEngine().ExecuteTag(block, false);
    return 0;
}

int EnqueueTag(lua_State* L)
{
    CLua& host = Self(L);
    CScriptBlock block;
    if (!ReadTagDescription(L, 2, block)) return ArgumentError(L, host, "tag");
    host.GetEngine().EnqueueBlock(block);
    return 0;
}

int SetTagFilter(lua_State* L)
{
    Self(L);
    lua_pushlightuserdata(L, &filterKey);
    lua_pushvalue(L, 2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

// --- variables and status ---

int Var(lua_State* L)
{
    CLua& host = Self(L);
    std::optional<std::string> name = StringArgument(L, 2);
    if (!name) return ArgumentError(L, host, "var");
    std::string value = host.GetEngine().GetVariables().GetString(*name);
    lua_pushlstring(L, value.data(), value.size());
    return 1;
}

int GetScriptStatus(lua_State* L)
{
    CLua& host = Self(L);
    lua_pushnumber(L, host.GetEngine().GetStatus());
    return 1;
}

int SetScriptStatus(lua_State* L)
{
    CLua& host = Self(L);
    if (lua_type(L, 2) != LUA_TNUMBER) return ArgumentError(L, host, "setScriptStatus");
    host.GetEngine().ForceStatus(ToInt(lua_tonumber(L, 2)));
    return 0;
}

// --- script position ---

int GetScriptStack(lua_State* L)
{
    CLua& host = Self(L);
    std::vector<CVelmora::CScriptPosition> stack = host.GetEngine().GetScriptStack();
    lua_createtable(L, static_cast<int>(stack.size()), 0);
    for (size_t k = 0; k < stack.size(); ++k) {
        lua_createtable(L, 0, 2);
        SetStringField(L, "file", stack[k].file);
        SetNumberField(L, "index", stack[k].index);
        lua_rawseti(L, -2, static_cast<int>(k));
    }
    return 1;
}

int SetScriptStack(lua_State* L)
{
    CLua& host = Self(L);
    if (lua_type(L, 2) != LUA_TTABLE) return ArgumentError(L, host, "setScriptStack");
    std::optional<std::string> file;
    std::optional<int> index;
    int type = RawField(L, 2, "file");
    if (type == LUA_TSTRING) file = lua_tostring(L, -1);
    bool badFile = type != LUA_TNIL && type != LUA_TSTRING;
    lua_pop(L, 1);
    type = RawField(L, 2, "index");
    if (type == LUA_TNUMBER) index = ToInt(lua_tonumber(L, -1));
    bool badIndex = type != LUA_TNIL && type != LUA_TNUMBER;
    lua_pop(L, 1);
    if (badFile || badIndex || (!file && !index) || host.GetEngine().SetScriptPosition(file, index))
        return ArgumentError(L, host, "setScriptStack");
    return 0;
}

int GetScriptBlock(lua_State* L)
{
    CLua& host = Self(L);
    std::string file;
    int index = 0;
    bool bad = lua_type(L, 2) != LUA_TTABLE;
    if (!bad) {
        int type = RawField(L, 2, "file");
        if (type == LUA_TSTRING) file = lua_tostring(L, -1);
        bad = type != LUA_TNIL && type != LUA_TSTRING;
        lua_pop(L, 1);
        type = RawField(L, 2, "index");
        if (type == LUA_TNUMBER) index = ToInt(lua_tonumber(L, -1));
        bad = bad || (type != LUA_TNIL && type != LUA_TNUMBER);
        lua_pop(L, 1);
    }
    const CScriptBlock* block = bad ? nullptr : host.GetEngine().FindBlock(file, index);
    if (!block) {
        ArgumentError(L, host, "getScriptBlock", bad ? "" : "。指定されたブロックは見つかりません");
        lua_pop(L, 1);
        lua_newtable(L);
        return 1;
    }
    lua_createtable(L, 0, 3);
    SetStringField(L, "command", block->GetName());
    SetNumberField(L, "line", block->GetLine());
    lua_createtable(L, 0, static_cast<int>(block->GetAttributes().size()));
    for (auto it = block->GetAttributes().begin(); it != block->GetAttributes().end(); ++it)
        SetStringField(L, it->first.c_str(), it->second);
    lua_setfield(L, -2, "parameter");
    return 1;
}

// --- hooks ---

int SetEventHandler(lua_State* L)
{
    CLua& host = Self(L);
    if (lua_type(L, 2) != LUA_TTABLE) return ArgumentError(L, host, "setEventHandler");
    static const struct {
        const char* key;
        CVelmora::LUA_HOOK hook;
    } hooks[] = {
        {"onEnterFrame", CVelmora::ON_ENTER_FRAME}, {"onClickWaitIn", CVelmora::ON_CLICK_WAIT_IN},
        {"onClickWait", CVelmora::ON_CLICK_WAIT_IN}, {"onClickWaitOut", CVelmora::ON_CLICK_WAIT_OUT},
        {"onSave", CVelmora::ON_SAVE}, {"onLoad", CVelmora::ON_LOAD},
    };
    lua_pushnil(L);
    while (lua_next(L, 2) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TSTRING) {
            const char* key = lua_tostring(L, -2);
            for (const auto& entry : hooks)
                if (std::strcmp(key, entry.key) == 0) host.GetEngine().SetLuaHook(entry.hook, lua_tostring(L, -1));
        }
        lua_pop(L, 1);
    }
    return 0;
}

// --- input ---

template <bool (CInput::*query)(int)>
int KeyQuery(lua_State* L, const char* method)
{
    CLua& host = Self(L);
    if (lua_type(L, 2) != LUA_TNUMBER) return ArgumentError(L, host, method);
    CInput* input = host.GetEngine().GetInput();
    lua_pushboolean(L, input && (input->*query)(ToInt(lua_tonumber(L, 2))));
    return 1;
}

int IsPush(lua_State* L) { return KeyQuery<&CInput::IsPush>(L, "isPush"); }
int IsDown(lua_State* L) { return KeyQuery<&CInput::IsDown>(L, "isDown"); }
int IsDownEdge(lua_State* L) { return KeyQuery<&CInput::IsDownEdge>(L, "isDownEdge"); }
int IsUpEdge(lua_State* L) { return KeyQuery<&CInput::IsUpEdge>(L, "isUpEdge"); }
int IsDecide(lua_State* L) { return KeyQuery<&CInput::IsDownEdge>(L, "isDecide"); }

int GetMousePoint(lua_State* L)
{
    CLua& host = Self(L);
    CInput* input = host.GetEngine().GetInput();
    CInput::CPoint point = input ? input->LogicalCursor() : CInput::CPoint();
    lua_createtable(L, 0, 2);
    SetNumberField(L, "x", point.x);
    SetNumberField(L, "y", point.y);
    return 1;
}

// --- registration ---

const luaL_Reg methods[] = {
    {"include", Include}, {"debug", Debug}, {"now", Now}, {"random", Random}, {"file", File}, {"tag", Tag},
    {"enqueueTag", EnqueueTag}, {"var", Var}, {"setTagFilter", SetTagFilter}, {"getScriptStatus", GetScriptStatus},
    {"setScriptStatus", SetScriptStatus}, {"getScriptStack", GetScriptStack}, {"setScriptStack", SetScriptStack},
    {"getScriptBlock", GetScriptBlock}, {"setEventHandler", SetEventHandler}, {"isPush", IsPush},
    {"isDown", IsDown}, {"isDownEdge", IsDownEdge}, {"isUpEdge", IsUpEdge}, {"isDecide", IsDecide},
    {"getMousePoint", GetMousePoint}, {nullptr, nullptr},
};
}

void LuaApi::Register(lua_State* L, CLua* host)
{
    // The class table is the global "CLua" and the objects' __index.
    lua_newtable(L);
    luaL_register(L, nullptr, methods);
    lua_pushvalue(L, -1);
    lua_setglobal(L, className);
    luaL_newmetatable(L, className);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, className);
    lua_setfield(L, -2, "__metatable");
    // The one object: a pointer the engine owns, never freed by Lua.
    lua_pushlightuserdata(L, &objectKey);
    *static_cast<CLua**>(lua_newuserdata(L, sizeof(CLua*))) = host;
    lua_pushvalue(L, -3);
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pop(L, 2);
}

void LuaApi::PushObject(lua_State* L)
{
    lua_pushlightuserdata(L, &objectKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

void LuaApi::PushTagFilter(lua_State* L)
{
    lua_pushlightuserdata(L, &filterKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
}
