// The engine core with its Lua host in a game folder laid out from a table of files, and a way
// to run a Lua snippet with the host object as `o`.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "lua/Lua.h"
#include "tests/core/CoreHarness.h"

class CLuaHarness : public CCoreHarness {
public:
    explicit CLuaHarness(const std::map<std::string, std::string>& files = {{"main.iet", "[stop]"}})
        : CCoreHarness(files, 1, 1, [this](CVelmora& engine) {
              engine.SetScriptHost(std::make_unique<CLua>(engine, [this] { return clock; }));
          })
    {
    }

    CLua& Host() { return static_cast<CLua&>(*core.GetScriptHost()); }

    // Runs `body` as a function of the host object `o`; true when it raised (the last error
    // then holds the message).
    bool Run(const std::string& body)
    {
        if (Host().RunString("function test_case(o) " + body + "\nend")) return true;
        return Host().CallFunction("test_case", {});
    }

    uint32_t clock = 5000;
};
