// The Lua face of the engine: the class "CLua" whose methods scripts call with the colon syntax
// on the object every engine call passes them, and the tag filter that setTagFilter keeps.
#pragma once

struct lua_State;
class CLua;

namespace LuaApi {
// Registers the class and makes the one object that stands for `host`.
void Register(lua_State* L, CLua* host);
// Pushes that object.
void PushObject(lua_State* L);
// Pushes the tag filter (nil when none is set).
void PushTagFilter(lua_State* L);
}
