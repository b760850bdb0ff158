// pluto.persist and pluto.unpersist in the engine's Lua state: round trips of the values it
// keeps, the permanents table both ways, and the errors for what it cannot keep or read.
#include <gtest/gtest.h>

#include "tests/lua/LuaHarness.h"

namespace {
// Each snippet asserts on `copy(v)`, a persist and unpersist round trip with no permanents.
const std::pair<const char*, const char*> roundTrips[] = {
    {"primitives",
     "for _, v in ipairs({0, -1, 0.1, 1e308, -1e-300, 2^53 + 1, math.huge, -math.huge, 'a\\0b', '', 's5:x', true, false})"
     " do assert(copy(v) == v, tostring(v)) end\n"
     "local nan = copy(0/0) assert(nan ~= nan) assert(copy(nil) == nil)"},
    {"nested tables keep shared references and cycles",
     "local shared = {1, 2} local t = {x = shared, y = shared, n = {deep = {deeper = {'z', [true] = 3}}}} t.self = t\n"
     "t[shared] = 'key' local c = copy(t)\n"
     "assert(c ~= t and c.x == c.y and c.x ~= shared and c.x[2] == 2 and c.self == c)\n"
     "assert(c.n.deep.deeper[1] == 'z' and c.n.deep.deeper[true] == 3 and c[c.x] == 'key')"},
    {"metatables",
     "local c = copy(setmetatable({}, {__index = {v = 5}, __metatable = 'locked'})) assert(c.v == 5)"},
    {"closures keep their upvalues",
     "local n = 10 local function counter() n = n + 1 return n end counter()\n"
     "local f = copy(counter) assert(f() == 12 and f() == 13 and counter() == 12)"},
    {"a function that is its own upvalue, and one shared by a table",
     "local function fact(k) if k <= 1 then return 1 end return k * fact(k - 1) end\n"
     "local c = copy({a = fact, b = fact}) assert(c.a == c.b and c.a(5) == 120 and c.a ~= fact)"},
    {"an upvalue table is shared like any other reference",
     "local box = {v = 1} local function get() return box end local c = copy({get = get, box = box})\n"
     "assert(c.get() == c.box) c.box.v = 7 assert(c.get().v == 7 and box.v == 1)"},
};

TEST(PlutoTest, RoundTrips)
{
    CLuaHarness game;
    // The permanents table is empty on both sides, so the round trips can use only values that
    // persist without a name. Each snippet compares the copy with the original or checks how it
    // behaves.
    ASSERT_FALSE(game.Host().RunString("function copy(v) return pluto.unpersist({}, pluto.persist({}, v)) end"));
    for (const auto& [name, code] : roundTrips) {
        SCOPED_TRACE(name);
        // RunString returns true when the chunk raised, so a failed assert inside the snippet
        // fails this check and prints the Lua message.
        EXPECT_FALSE(game.Host().RunString(code)) << game.Host().GetLastError();
    }
}

// Persisting writes print under the name 'print' and io.stdout under 'out'. Unpersisting looks
// those names up in its own table, so f and g both come back as the same fake function and h comes
// back as the string 'stdout'. A permanent can therefore be replaced by a value of another type.
TEST(PlutoTest, PermanentsNameValuesBothWays)
{
    CLuaHarness game;
    EXPECT_FALSE(game.Host().RunString(
        "local data = pluto.persist({[print] = 'print', [io.stdout] = 'out'}, {f = print, g = print, h = io.stdout})\n"
        "local fake = function() end\n"
        "local t = pluto.unpersist({print = fake, out = 'stdout'}, data)\n"
        "assert(t.f == fake and t.g == fake and t.h == 'stdout')"))
        << game.Host().GetLastError();
}

// What pluto cannot keep or read raises a Lua error with a message saying so.
const std::pair<const char*, const char*> failures[] = {
    {"pluto.persist({}, {print})", "cannot persist a C function"},
    {"pluto.persist({}, coroutine.create(function() end))", "cannot persist a thread"},
    {"pluto.persist({}, newproxy())", "cannot persist a userdata"},
    {"pluto.persist(nil, 1)", "bad argument #1 to 'persist'"},
    {"pluto.unpersist({}, 5)", "bad argument #2 to 'unpersist'"},
    {"pluto.unpersist({}, 'nonsense')", "was not made by pluto.persist"},
    {"pluto.unpersist({}, pluto.persist({}, {a = 'text'}):sub(1, -4))", "broken data"},
    {"pluto.unpersist({}, pluto.persist({}, 1) .. 'n')", "broken data"},
    {"pluto.unpersist({}, 'VPL1r9;')", "broken data"},
    {"pluto.unpersist({}, 'VPL1s99999999999:x')", "broken data"},
    {"pluto.unpersist({}, 'VPL1Tnne')", "broken data"},
    {"pluto.unpersist({}, 'VPL1F' .. pluto.persist({}, 'not code'):sub(5) .. '0;')", "broken data"},
    {"pluto.unpersist({}, pluto.persist({[print] = 'p'}, print))", "nothing in the permanents table under p"},
};

// Each call must raise, and its last error must contain the listed text; find also accepts any
// text Lua puts around the message. The truncated and extended outputs of pluto.persist show that
// data cut short or carrying extra bytes is rejected. The last case persists print under 'p' and
// then reads it back with an empty table, which has nothing under that name.
TEST(PlutoTest, FailuresRaise)
{
    // All failures share one harness, so every case after the first also shows that the state
    // still runs code after the previous call raised.
    CLuaHarness game;
    for (const auto& [call, message] : failures) {
        SCOPED_TRACE(call);
        EXPECT_TRUE(game.Host().RunString(call));
        EXPECT_NE(game.Host().GetLastError().find(message), std::string::npos) << game.Host().GetLastError();
    }
}
}
