// CLua: the engine's one Lua 5.1 state and the object Lua code drives the engine through. It
// implements the core's script host (run source, call functions by path, the tag filter) and
// holds what the script API shares: the last error, the tag filter, the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "script/core/IScriptHost.h"

struct lua_State;
class CVelmora;

class CLua : public IScriptHost {
public:
    // Milliseconds of the system timer, as scripts read it.
    using Clock = std::function<uint32_t()>;

    CLua(CVelmora& engine, Clock clock);
    ~CLua() override;
    CLua(const CLua&) = delete;
    CLua& operator=(const CLua&) = delete;

    bool RunString(const std::string& source) override;
    bool CallFunction(const std::string& path, const CAttributes& attributes) override;
    bool CallTagFilter(const CScriptBlock& block, bool& suppressed) override;
    const std::string& GetLastError() const override { return lastError; }

    // The script API's side (LuaMethods.cpp).
    CVelmora& GetEngine() { return engine; }
    lua_State* GetState() { return state; }
    void SetLastError(const std::string& text) { lastError = text; }
    uint32_t Now() const { return clock(); }
    // Runs a Lua file: from the disk first, else through the engine's file access (archives).
    void Include(const std::string& file);
    // Pushes the object every engine call hands to Lua.
    void PushObject();

    // Lua calls made by the engine nest at most this deep (below Lua's own limit of C calls);
    // deeper ones fail with an error instead of growing the C stack.
    static constexpr int maxNesting = 64;

private:
    // Calls `function` (a lua_CFunction) protected with `context`; on failure takes the error
    // text into lastError and returns true.
    bool Protected(int (*function)(lua_State*), void* context);
    // Runs the chunk on the stack's top with no arguments; true on failure.
    bool RunLoadedChunk(int loadStatus);
    void TakeError();

    CVelmora& engine;
    Clock clock;
    lua_State* state = nullptr;
    std::string lastError;
    int nesting = 0;
};
