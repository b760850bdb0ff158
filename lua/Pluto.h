// The "pluto" table scripts use to turn Lua values into strings and back:
// pluto.persist(permanents, value) and pluto.unpersist(permanents, data).
#pragma once

struct lua_State;

// Sets the global "pluto" (and package.loaded.pluto). Raises a Lua error on failure, so it
// runs inside a protected call.
void OpenPluto(lua_State* L);
