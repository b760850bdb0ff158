// IScriptHost: the embedded script language as the engine core sees it. The core runs the
// bodies of lua blocks, calls named functions for calllua and the event hooks, and asks the tag
// filter before each tag; the host (in lua/) implements this without the core knowing Lua.
#pragma once

#include "script/Attributes.h"
#include <string>

class CScriptBlock;

class IScriptHost {
public:
    virtual ~IScriptHost() = default;
    // Loads and runs `source`; true on failure with GetLastError set.
    virtual bool RunString(const std::string& source) = 0;
    // Calls the function at the dotted `path` (from the global table) with the host object and,
    // when `attributes` is not empty, a table of them; true on failure with GetLastError set.
    virtual bool CallFunction(const std::string& path, const CAttributes& attributes) = 0;
    // Asks the tag filter about `block`; `suppressed` tells whether the tag must not run.
    // True on failure (the tag then runs).
    virtual bool CallTagFilter(const CScriptBlock& block, bool& suppressed) = 0;
    virtual const std::string& GetLastError() const = 0;
};
